#ifndef KVORINEX_RNXWRITER_H
#define KVORINEX_RNXWRITER_H

#include <cstdint>

#include "CErrorHandler.h"
#include "IRnxWriter.h"
#include "RnxFreqManager.h"
#include "RnxKeywordWriter.h"

// The writer facade behind IRnxWriter. It writes and reports nothing and keeps no list of the
// inputs it created.
class CRnxWriter : public IRnxWriter, public CErrorHandler, public CRnxKeywordWriter {
public:
    CRnxWriter();
    ~CRnxWriter() override;

    void Release() override;
    void SetErrorListener(IRnxErrorListener* pErrorListener) override;
    bool CreateInputSbas(IRnxWriterInputSbas*& rpInput) override;
    bool CreateInputAux(IRnxWriterInputAux*& rpInput) override;
    bool CreateInputMet(IRnxWriterInputMet*& rpInput) override;
    bool CreateInputNav(IRnxWriterInputNav*& rpInput, const uint32_t& ruSystemMask) override;
    bool CreateInputObs(IRnxWriterInputObs*& rpInput, const uint32_t& ruBufferSize) override;
    void SetFreqManager(IRnxReaderFreqManager* pManager) override;
    bool SetRinexVersion(eRNX_RINEXVERSION eVersionCode) override;

    IRnxReaderFreqManager* pHostFreqManager = nullptr;   // not owned
    CRnxFreqManager oFreqManager;                         // GLONASS numbers shared with the observation inputs
};

#endif
