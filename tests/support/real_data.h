#ifndef KVORINEX_TESTS_REAL_DATA_H
#define KVORINEX_TESTS_REAL_DATA_H

// The real RINEX files are read in place; the one kept gzipped is decompressed once into the build tree.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline bool RealDataAvailable() { return std::filesystem::is_directory(KVORINEX_REAL_DATA_DIR); }

// Path of a real file to read; empty when a gzipped file cannot be decompressed (no gzip).
// Tests run as parallel processes: each decompresses into its own temporary name and renames it into
// place, so no reader ever sees a half-written file.
inline std::string RealFilePath(const std::string& rsName)
{
    const std::string sSource = std::string(KVORINEX_REAL_DATA_DIR) + "/" + rsName;
    if (rsName.size() <= 3 || rsName.compare(rsName.size() - 3, 3, ".gz") != 0)
        return sSource;
    const std::string sPlain = std::string(KVORINEX_BINARY_DIR) + "/real-" + rsName.substr(0, rsName.size() - 3);
    std::error_code oError;
    if (std::filesystem::is_regular_file(sPlain, oError))
        return sPlain;
    const std::string sTemporary = sPlain + ".tmp" + std::to_string(static_cast<long>(getpid()));
    const std::string sCommand = "gzip -dc '" + sSource + "' > '" + sTemporary + "'";
    if (std::system(sCommand.c_str()) != 0) {
        std::remove(sTemporary.c_str());
        return std::string();
    }
    if (std::rename(sTemporary.c_str(), sPlain.c_str()) != 0) {
        std::remove(sTemporary.c_str());
        return std::string();
    }
    return sPlain;
}

#endif
