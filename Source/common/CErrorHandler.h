#ifndef KVORINEX_CERRORHANDLER_H
#define KVORINEX_CERRORHANDLER_H

#include <string>

#include "RnxInterfaces.h"

// Base of every reader and writer: reports go to each listener that is set, first then second.
class CErrorHandler {
public:
    CErrorHandler();
    virtual ~CErrorHandler();

    // OnError(code, name) for the current source or file name.
    void ReportError(eRNX_ERROR eCode) const;
    void ReportError(eRNX_ERROR eCode, const std::string& rsName) const;
    // Sets the code of the info (file name, line and label already filled) and calls OnMessage.
    void ReportMessage(RNX_ERRORINFO& roInfo, eRNX_ERROR eCode) const;

    IRnxErrorListener* pListener = nullptr;    // handed down by the reader facade
    IRnxErrorListener* pListener2 = nullptr;   // handed down by the writer facade
    std::string sName;                         // current source or file name
};

#endif
