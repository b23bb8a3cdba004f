#include "RnxLineReader.h"

CRnxLineReader::~CRnxLineReader() = default;

// A source hands out only non-empty lines and signals its end with an empty one, so counting the
// non-empty lines that were read is the count of lines read. A last line without a line end comes
// with IsGood() already false; it is still a line and is counted.
eRNX_ERROR CRnxLineReader::ReadLine(std::string& rsLine)
{
    if (pSource == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    const eRNX_ERROR eResult = pSource->ReadLine(rsLine);
    if (eResult == eRNX_S_OK && !rsLine.empty())
        ++uLineNumber;
    return eResult;
}

eRNX_ERROR CRnxLineReader::ReadLine(std::string_view& rsvLine)
{
    if (pViewSource == nullptr || pSource == nullptr) {
        const eRNX_ERROR eResult = ReadLine(sViewLine);
        rsvLine = sViewLine;
        return eResult;
    }
    const eRNX_ERROR eResult = pViewSource->ReadLineView(rsvLine);
    if (eResult == eRNX_S_OK && !rsvLine.empty())
        ++uLineNumber;
    return eResult;
}

bool CRnxLineReader::SavePosition()
{
    if (pSource == nullptr)
        return false;
    uint64_t uPosition = 0;
    if (!pSource->GetPosition(uPosition))
        return false;
    uSavedPosition = uPosition;
    uSavedLineNumber = uLineNumber;
    return true;
}

void CRnxLineReader::RestorePosition()
{
    if (pSource == nullptr)
        return;
    pSource->SetPosition(uSavedPosition);
    uLineNumber = uSavedLineNumber;
}
