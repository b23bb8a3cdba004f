/*
 * Passes errors and messages to two optional listeners; with neither set a report is dropped, and
 * one listener held in both slots gets it twice.
 */
#include "CErrorHandler.h"

CErrorHandler::CErrorHandler() = default;

CErrorHandler::~CErrorHandler()
{
    // The listeners belong to the host.
    pListener = nullptr;
    pListener2 = nullptr;
}

void CErrorHandler::ReportError(eRNX_ERROR eCode) const
{
    ReportError(eCode, sName);
}

void CErrorHandler::ReportError(eRNX_ERROR eCode, const std::string& rsName) const
{
    if (pListener != nullptr)
        pListener->OnError(eCode, rsName);
    if (pListener2 != nullptr)
        pListener2->OnError(eCode, rsName);
}

void CErrorHandler::ReportMessage(RNX_ERRORINFO& roInfo, eRNX_ERROR eCode) const
{
    // Written into the caller's own record before either call, replacing any earlier code even
    // when no listener is set.
    roInfo.uCode = static_cast<uint32_t>(eCode);
    if (pListener != nullptr)
        pListener->OnMessage(roInfo);
    if (pListener2 != nullptr)
        pListener2->OnMessage(roInfo);
}
