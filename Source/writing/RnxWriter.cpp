#include "RnxWriter.h"

#include "RnxWriterInputNav.h"
#include "RnxWriterObs.h"

CRnxWriter::CRnxWriter() : CRnxKeywordWriter(eRNX_VERSION_301) {}

CRnxWriter::~CRnxWriter() = default;

void CRnxWriter::Release()
{
    delete this;
}

void CRnxWriter::SetErrorListener(IRnxErrorListener* pErrorListener)
{
    pListener2 = pErrorListener;
}

// The meteorological, auxiliary and SBAS writer inputs are created here once their writers exist;
// until then nothing is created and the request is refused.
bool CRnxWriter::CreateInputSbas(IRnxWriterInputSbas*& rpInput)
{
    (void)rpInput;
    return false;
}

bool CRnxWriter::CreateInputAux(IRnxWriterInputAux*& rpInput)
{
    (void)rpInput;
    return false;
}

bool CRnxWriter::CreateInputMet(IRnxWriterInputMet*& rpInput)
{
    (void)rpInput;
    return false;
}

bool CRnxWriter::CreateInputNav(IRnxWriterInputNav*& rpInput, const uint32_t& ruSystemMask)
{
    if (rpInput != nullptr)
        return false;
    rpInput = new CRnxWriterInputNav(pListener2, ruSystemMask, uVersionCode);
    return true;
}

bool CRnxWriter::CreateInputObs(IRnxWriterInputObs*& rpInput, const uint32_t& ruBufferSize)
{
    if (rpInput != nullptr)
        return false;
    rpInput = new CRnxWriterObs(pHostFreqManager, &oFreqManager, pListener2, ruBufferSize, uVersionCode);
    return true;
}

void CRnxWriter::SetFreqManager(IRnxReaderFreqManager* pManager)
{
    pHostFreqManager = pManager;
}

bool CRnxWriter::SetRinexVersion(eRNX_RINEXVERSION eVersionCode)
{
    if (eVersionCode < eRNX_VERSION_301 || eVersionCode > eRNX_VERSION_304)
        return false;
    uVersionCode = eVersionCode;
    return true;
}

KVORINEX_API void GetNewRnxWriter(IRnxWriter*& rpWriter)
{
    rpWriter = new CRnxWriter();
}

KVORINEX_API void ReleaseRnxWriter(IRnxWriter*& rpWriter)
{
    if (rpWriter == nullptr)
        return;
    rpWriter->Release();
    rpWriter = nullptr;
}
