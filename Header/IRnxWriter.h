#ifndef KVORINEX_IRNXWRITER_H
#define KVORINEX_IRNXWRITER_H

#include <cstdint>

#include "KvoRinexExport.h"
#include "RnxErrors.h"
#include "RnxInterfaces.h"
#include "RnxKeywords.h"
#include "RnxWriterTypes.h"
#include "IRnxWriterInputNav.h"
#include "IRnxWriterInputObs.h"

class IRnxWriterInputMet;
class IRnxWriterInputAux;
class IRnxWriterInputSbas;

// The writer facade: creates the writer inputs, one independent object per output stream. The
// settings made here (listener, frequency manager, version) reach only inputs created afterwards.
// Inputs are released through their own Release, the facade through Release or ReleaseRnxWriter;
// observation inputs share the facade's GLONASS frequency table, so release them first.
class KVORINEX_API IRnxWriter {
public:
    virtual void Release() = 0;                                                              // 0
    virtual void SetErrorListener(IRnxErrorListener* pListener) = 0;                         // 1
    // Each creating operation refuses (false, nothing created) an out pointer that is not null.
    virtual bool CreateInputSbas(IRnxWriterInputSbas*& rpInput) = 0;                         // 2, always 2.10
    virtual bool CreateInputAux(IRnxWriterInputAux*& rpInput) = 0;                           // 3
    virtual bool CreateInputMet(IRnxWriterInputMet*& rpInput) = 0;                           // 4
    virtual bool CreateInputNav(IRnxWriterInputNav*& rpInput, const uint32_t& ruSystemMask) = 0; // 5
    // ruBufferSize: stream buffer of each output file in bytes, 0 = the runtime's default.
    virtual bool CreateInputObs(IRnxWriterInputObs*& rpInput, const uint32_t& ruBufferSize) = 0; // 6
    virtual void SetFreqManager(IRnxReaderFreqManager* pManager) = 0;                        // 7
    // 3.01 to 3.04 (codes 8-11) are accepted; any other code gives false and changes nothing.
    virtual bool SetRinexVersion(eRNX_RINEXVERSION eVersionCode) = 0;                        // 8

protected:
    ~IRnxWriter() = default;
};

// Creates a writer facade (version 3.01, no listener, no frequency manager) into rpWriter.
KVORINEX_API void GetNewRnxWriter(IRnxWriter*& rpWriter);
// Releases the facade and sets the pointer to null; a null pointer is left alone.
KVORINEX_API void ReleaseRnxWriter(IRnxWriter*& rpWriter);

#endif
