#ifndef KVORINEX_TESTS_RECORDING_LISTENER_H
#define KVORINEX_TESTS_RECORDING_LISTENER_H

// An error listener that keeps every report it is given.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "RnxInterfaces.h"

// One call of a listener, as a log shared by several listeners keeps it.
struct ListenerCall {
    int iListener;
    bool bMessage;
    uint32_t uCode;
    std::string sName;
    uint32_t uLine;
    uint32_t uLabel;
};

class CRecordingListener : public IRnxErrorListener {
public:
    CRecordingListener() = default;
    // Listeners given one log also note there, in call order, who was called with what.
    CRecordingListener(int iId, std::vector<ListenerCall>& rvLog) : iListener(iId), pvLog(&rvLog) {}
    virtual ~CRecordingListener() = default;

    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        vErrors.emplace_back(reCode, rsName);
        if (pvLog != nullptr)
            pvLog->push_back({iListener, false, static_cast<uint32_t>(reCode), rsName, 0, 0});
        return eAnswer;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        vMessages.push_back(roInfo);
        if (pvLog != nullptr)
            pvLog->push_back({iListener, true, roInfo.uCode, roInfo.sFileName, roInfo.uLineNumber, roInfo.uLabel});
        return eAnswer;
    }

    std::vector<std::pair<eRNX_ERROR, std::string>> vErrors;
    std::vector<RNX_ERRORINFO> vMessages;
    eRNX_ERROR eAnswer = eRNX_S_OK;   // what every call returns (the library ignores it)

private:
    int iListener = 0;
    std::vector<ListenerCall>* pvLog = nullptr;
};

#endif
