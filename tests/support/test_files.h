#ifndef KVORINEX_TESTS_TEST_FILES_H
#define KVORINEX_TESTS_TEST_FILES_H

// Whole files and their lines.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::string& rsPath)
{
    std::ifstream oIn(rsPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
}

// The lines of a text split at LF, each as it stands (a CR before the LF stays).
inline std::vector<std::string> SplitLines(const std::string& rsText)
{
    std::vector<std::string> vLines;
    size_t uStart = 0;
    while (uStart < rsText.size()) {
        size_t uEnd = rsText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = rsText.size();
        vLines.push_back(rsText.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
    }
    return vLines;
}

#endif
