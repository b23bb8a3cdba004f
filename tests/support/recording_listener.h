#ifndef KVORINEX_TESTS_RECORDING_LISTENER_H
#define KVORINEX_TESTS_RECORDING_LISTENER_H

// An error listener that keeps every report it is given.

#include <cstddef>
#include <cstdint>
#include <ostream>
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

// A report on one line as tests compare it: the file name left out, since most tests read one file.
struct LineReport {
    uint32_t uCode;
    uint32_t uLine;
    uint32_t uLabel;
    bool operator==(const LineReport& o) const { return uCode == o.uCode && uLine == o.uLine && uLabel == o.uLabel; }
};

inline std::ostream& operator<<(std::ostream& os, const LineReport& m)
{
    return os << "{" << m.uCode << ", line " << m.uLine << ", label " << m.uLabel << "}";
}

class CRecordingListener : public IRnxErrorListener {
public:
    CRecordingListener() = default;
    // Listeners given one log also note there, in call order, who was called with what.
    CRecordingListener(int iId, std::vector<ListenerCall>& rvLog) : iListener(iId), pvLog(&rvLog) {}
    virtual ~CRecordingListener() = default;

    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        vErrors.emplace_back(reCode, rsName);
        vReports.push_back({iListener, false, static_cast<uint32_t>(reCode), rsName, 0, 0});
        if (pvLog != nullptr)
            pvLog->push_back(vReports.back());
        return eAnswer;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        vMessages.push_back(roInfo);
        vReports.push_back({iListener, true, roInfo.uCode, roInfo.sFileName, roInfo.uLineNumber, roInfo.uLabel});
        if (pvLog != nullptr)
            pvLog->push_back(vReports.back());
        return eAnswer;
    }

    // vMessages as code, line and label, in the order given.
    std::vector<LineReport> LineReports() const
    {
        std::vector<LineReport> vReports;
        for (const RNX_ERRORINFO& roInfo : vMessages)
            vReports.push_back({roInfo.uCode, roInfo.uLineNumber, roInfo.uLabel});
        return vReports;
    }
    // How many messages gave the code, for any label or for the one named.
    size_t MessageCount(uint32_t uCode) const
    {
        size_t uCount = 0;
        for (const RNX_ERRORINFO& roInfo : vMessages)
            uCount += roInfo.uCode == uCode ? 1 : 0;
        return uCount;
    }
    size_t MessageCount(uint32_t uCode, uint32_t uLabel) const
    {
        size_t uCount = 0;
        for (const RNX_ERRORINFO& roInfo : vMessages)
            uCount += roInfo.uCode == uCode && roInfo.uLabel == uLabel ? 1 : 0;
        return uCount;
    }
    // vErrors taken apart, for tests that check the codes and the names on their own.
    std::vector<uint32_t> ErrorCodes() const
    {
        std::vector<uint32_t> vCodes;
        for (const auto& roError : vErrors)
            vCodes.push_back(static_cast<uint32_t>(roError.first));
        return vCodes;
    }
    std::vector<std::string> ErrorNames() const
    {
        std::vector<std::string> vNames;
        for (const auto& roError : vErrors)
            vNames.push_back(roError.second);
        return vNames;
    }

    // Every call, errors and messages together, in the order given.
    using Report = ListenerCall;
    std::vector<Report> vReports;
    std::vector<std::pair<eRNX_ERROR, std::string>> vErrors;
    std::vector<RNX_ERRORINFO> vMessages;
    eRNX_ERROR eAnswer = eRNX_S_OK;   // what every call returns (the library ignores it)

private:
    int iListener = 0;
    std::vector<ListenerCall>* pvLog = nullptr;
};

#endif
