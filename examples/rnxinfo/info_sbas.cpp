// rnxinfo for SBAS broadcast files: receivers, records per satellite and message type, first and
// last transmission time.

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "IRnxReader.h"
#include "KvoRinex.h"

namespace {

// Keeps what the summary needs.
class CSbasSummary : public IRnxReaderOutputSbas {
public:
    virtual ~CSbasSummary() = default;

    // Keyed by receiver index, so a later entry with the same index replaces the earlier one, and
    // the printout runs in index order.
    std::map<uint8_t, RNX_RECINDEXTYPEVERS> mReceivers;
    // Pairs sort by satellite first and then by type, which gives the order of the printed lines.
    std::map<std::pair<uint16_t, uint8_t>, unsigned long> mCounts;   // (satellite, type) -> records
    unsigned long uRecords = 0;
    unsigned long uComments = 0;
    // Meaningful only once uRecords is above zero, which ReportSbas checks before it prints them.
    RNX_DATETIME oFirst, oLast;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override
    {
        ++uComments;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& roEntry) override
    {
        mReceivers[roEntry.uReceiverIndex] = roEntry;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& roRecord) override
    {
        // The count is tested before it is raised, so only the first record sets oFirst. Both
        // times follow the order of delivery; they are not the smallest and largest epoch.
        if (uRecords++ == 0)
            oFirst = roRecord.oEpoch;
        oLast = roRecord.oEpoch;
        // A pair seen for the first time starts at zero: three records of satellite 120 with type
        // 1 leave 3 under {120, 1}.
        ++mCounts[{roRecord.uSatelliteNumber, roRecord.uMessageType}];
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
};

std::string TimeText(const RNX_DATETIME& roEpoch)
{
    char ac[48];
    // The width of 4 with one decimal pads the seconds, so 5.5 prints as 05.5.
    std::snprintf(ac, sizeof(ac), "%04u-%02u-%02u %02u:%02u:%04.1f", roEpoch.uYear, roEpoch.uMonth, roEpoch.uDay,
                  roEpoch.uHour, roEpoch.uMinute, roEpoch.dSeconds);
    return ac;
}

} // namespace

// Reads the file into the summary and prints it; the messages go to the listener.
eRNX_ERROR ReportSbas(const std::string& rsPath, IRnxErrorListener& roListener)
{
    CSbasSummary oSummary;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&roListener);
    // The reader calls into oSummary while Convert runs, so the object has to outlive that call.
    pReader->SetOutputSbas(&oSummary);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);

    for (const auto& roReceiver : oSummary.mReceivers)
        std::printf("  receiver %3u: %s %s\n", static_cast<unsigned>(roReceiver.first),
                    roReceiver.second.sReceiverType.c_str(), roReceiver.second.sReceiverVersion.c_str());
    std::printf("  %lu records, %lu comments\n", oSummary.uRecords, oSummary.uComments);
    for (const auto& roCount : oSummary.mCounts)
        std::printf("    PRN %3u type %2u: %lu\n", static_cast<unsigned>(roCount.first.first),
                    static_cast<unsigned>(roCount.first.second), roCount.second);
    if (oSummary.uRecords != 0)
        std::printf("  first record %s, last record %s\n", TimeText(oSummary.oFirst).c_str(),
                    TimeText(oSummary.oLast).c_str());
    // The summary is printed after a failed read too and then covers what was delivered until the
    // failure; only this code tells the caller.
    return eRead;
}
