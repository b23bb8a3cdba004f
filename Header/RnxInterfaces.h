#ifndef KVORINEX_RNXINTERFACES_H
#define KVORINEX_RNXINTERFACES_H

#include <cstdint>
#include <string>

#include "RnxErrors.h"
#include "RnxObsRecords.h"

// A problem with one header line or data record.
struct RNX_ERRORINFO {
    uint32_t uCode = 0;          // eRNX_ERROR
    std::string sFileName;       // source being read or file being written
    uint32_t uLineNumber = 0;    // 1-based line concerned
    uint32_t uLabel = 0;         // eRNX_LABEL of that line (eLABEL_DATA_RECORD for a data line)
};

// Implemented by the host; the library never creates or deletes it and ignores what it returns.
class IRnxErrorListener {
public:
    // A problem with a whole source or file.
    virtual eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) = 0;
    // A problem with one header line or data record.
    virtual eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) = 0;

protected:
    ~IRnxErrorListener() = default;
};

// Source of text lines for reading. The library deletes only the sources it created.
class IRnxReaderDataSource {
public:
    virtual ~IRnxReaderDataSource() = default;
    // Make the source readable from its start; non-zero = cannot be opened.
    virtual eRNX_ERROR Open() = 0;
    // Release the source; called also after a failed open.
    virtual eRNX_ERROR Close() = 0;
    // Name used in reports and records (a path for files).
    virtual eRNX_ERROR GetName(std::string& rsName) = 0;
    // Next non-empty line without its line end; at the end: 0 with an empty line; failure: non-zero.
    virtual eRNX_ERROR ReadLine(std::string& rsLine) = 0;
    // False once the end of the source has been reached.
    virtual bool IsGood() = 0;
    // Current position, usable with SetPosition; false on failure.
    virtual bool GetPosition(uint64_t& ruPosition) = 0;
    // Leave the end state and continue reading at a position from GetPosition (0 = the start).
    virtual void SetPosition(const uint64_t& ruPosition) = 0;
};

// Carrier frequency and wavelength of a signal. The host may implement it; the library never
// deletes a host's manager.
class IRnxReaderFreqManager {
public:
    // Frequency in Hz of the signal (system and code; satellite unused); slot = GLONASS slot 1-24.
    virtual eRNX_ERROR GetFrequency(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdFrequency,
                                    const uint32_t& ruVersionCode) = 0;
    // Wavelength in metres.
    virtual eRNX_ERROR GetWavelength(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdWavelength,
                                     const uint32_t& ruVersionCode) = 0;
    virtual ~IRnxReaderFreqManager() = default;
};

#endif
