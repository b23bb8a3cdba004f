/*
 * Creates the writer inputs for the different file kinds and passes each one the facade's settings
 * as they stand at that moment. Listener, frequency manager and version should therefore be set
 * before the Create call that needs them. The two exported functions create and destroy the facade
 * itself.
 */
#include "RnxWriter.h"

#include "RnxWriterInputNav.h"
#include "RnxWriterMet.h"
#include "RnxWriterObs.h"
#include "RnxWriterSbas.h"

CRnxWriter::CRnxWriter() : CRnxKeywordWriter(eRNX_VERSION_301) {}

CRnxWriter::~CRnxWriter() = default;

// The object must come from new, as GetNewRnxWriter makes it, and must not be touched after this
// call.
void CRnxWriter::Release()
{
    delete this;
}

void CRnxWriter::SetErrorListener(IRnxErrorListener* pErrorListener)
{
    pListener2 = pErrorListener;
}

// SBAS broadcast files are written in 2.10 whatever the facade's version.
bool CRnxWriter::CreateInputSbas(IRnxWriterInputSbas*& rpInput)
{
    // A pointer already in use is refused with false, so it is not overwritten; callers start from
    // nullptr.
    if (rpInput != nullptr)
        return false;
    rpInput = new CRnxWriterSbas(pListener2, eRNX_VERSION_210);
    return true;
}

bool CRnxWriter::CreateInputAux(IRnxWriterInputAux*& rpInput)
{
    if (rpInput != nullptr)
        return false;
    rpInput = new CRnxWriterAux(pListener2, uVersionCode);
    return true;
}

bool CRnxWriter::CreateInputMet(IRnxWriterInputMet*& rpInput)
{
    if (rpInput != nullptr)
        return false;
    rpInput = new CRnxWriterMet(pListener2, uVersionCode);
    return true;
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
    // The second argument is the address of a member, valid only as long as this facade lives.
    rpInput = new CRnxWriterObs(pHostFreqManager, &oFreqManager, pListener2, ruBufferSize, uVersionCode);
    return true;
}

void CRnxWriter::SetFreqManager(IRnxReaderFreqManager* pManager)
{
    pHostFreqManager = pManager;
}

bool CRnxWriter::SetRinexVersion(eRNX_RINEXVERSION eVersionCode)
{
    // A refused code leaves the previous version in force.
    if (eVersionCode < eRNX_VERSION_301 || eVersionCode > eRNX_VERSION_304)
        return false;
    uVersionCode = eVersionCode;
    return true;
}

KVORINEX_API void GetNewRnxWriter(IRnxWriter*& rpWriter)
{
    rpWriter = new CRnxWriter();
}

// Null is accepted, and the pointer is cleared afterwards, so a repeated call does nothing.
KVORINEX_API void ReleaseRnxWriter(IRnxWriter*& rpWriter)
{
    if (rpWriter == nullptr)
        return;
    rpWriter->Release();
    rpWriter = nullptr;
}
