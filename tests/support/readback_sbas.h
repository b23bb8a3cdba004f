#ifndef KVORINEX_TESTS_READBACK_SBAS_H
#define KVORINEX_TESTS_READBACK_SBAS_H

// Read-back comparison of SBAS broadcast files: what a host gave the SBAS writer and got 0 for
// (CExpectedSbas, filled by hand or by CRecordingInputSbas), against what the reader delivers from
// the written file (CompareSbas).
//
// Equal means, item by item:
// - no report, or only those the expected object names; the reader returns 0;
// - RINEX VERSION / TYPE: 2.10, SBAS broadcast, system S whatever the host gave (the writer writes
//   2.10 only); PGM / RUN BY / DATE with the date to the minute; comments in order, those given after
//   the header too; every receiver by index with type and version (20 columns each);
// - records: every record in order, none more; satellite, epoch to 0.1 s (carried), band, receiver
//   channel, source and message type exact; the bytes exact and the length the number of bytes.

#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputSbas.h"
#include "readback_common.h"

namespace readback {

class CExpectedSbas : public CExpectedFile {
public:
    // Replaces the entry of the same receiver index.
    void SetRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r)
    {
        for (RNX_RECINDEXTYPEVERS& o : vReceivers)
            if (o.uReceiverIndex == r.uReceiverIndex) {
                o = r;
                return;
            }
        vReceivers.push_back(r);
    }
    // The header given whole: its comments and receivers take the place of those set before
    // (bComments false: the output mode left the comments as they were).
    void SetHeader(const RNX_SBASHEADER& r, bool bComments = true)
    {
        SetProgram(r.oProgram);
        if (bComments) {
            vComments.clear();
            for (const std::string& c : r.vComments)
                AddComment(c);
        }
        vReceivers.clear();
        for (const RNX_RECINDEXTYPEVERS& v : r.vReceivers)
            SetRecIndexTypeVers(v);
    }
    void AddRecord(const RNX_SBASRECORD& r) { vRecords.push_back(r); }

    std::vector<RNX_RECINDEXTYPEVERS> vReceivers;
    std::vector<RNX_SBASRECORD> vRecords;
};

class CSbasReadBack : public IRnxReaderOutputSbas {
public:
    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        bVersion = true;
        oVersion = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        bProgram = true;
        oProgram = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnComment(const std::string& r) override { vComments.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override
    {
        vReceivers.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override { vRecords.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    virtual ~CSbasReadBack() = default;

    bool bVersion = false, bProgram = false;
    RNX_RINEXVERSIONTYPE oVersion;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::vector<RNX_RECINDEXTYPEVERS> vReceivers;
    std::vector<RNX_SBASRECORD> vRecords;
};

namespace sbasdetail {

inline std::string RecordName(const RNX_SBASRECORD& r)
{
    return "record of S" + std::to_string(r.uSatelliteNumber >= 100 ? r.uSatelliteNumber - 100 : r.uSatelliteNumber) +
           " " + TimeText(RoundedTime(r.oEpoch, 1), 1);
}

inline std::string Compare(const CExpectedSbas& e, const CSbasReadBack& r)
{
    if (!r.bVersion)
        return "RINEX VERSION / TYPE missing";
    if (!SameVersion(2.10f, r.oVersion.fVersion) || r.oVersion.uFileType != eRNX_FILETYPE_SBAS ||
        r.oVersion.uSatSystem != eRNX_SYS_SBAS)
        return "RINEX VERSION / TYPE: read " + FixedText(r.oVersion.fVersion, 2) + " type " +
               std::to_string(r.oVersion.uFileType) + " system " + std::to_string(r.oVersion.uSatSystem) +
               ", not 2.10 SBAS broadcast of system S";
    if (e.bProgram) {
        if (!r.bProgram)
            return "PGM / RUN BY / DATE missing";
        const std::string s = CompareProgram(e.oProgram, r.oProgram, false);
        if (!s.empty())
            return s;
    }
    std::string s = MissingComment(e.vComments, r.vComments);
    if (!s.empty())
        return s;
    for (const RNX_RECINDEXTYPEVERS& w : e.vReceivers) {
        const RNX_RECINDEXTYPEVERS* pRead = nullptr;
        for (const RNX_RECINDEXTYPEVERS& b : r.vReceivers)
            if (b.uReceiverIndex == w.uReceiverIndex)
                pRead = &b;
        const std::string sWhat = "REC INDEX/TYPE/VERS " + std::to_string(w.uReceiverIndex);
        if (pRead == nullptr)
            return sWhat + " missing";
        if (NameText(w.sReceiverType, 20) != pRead->sReceiverType ||
            NameText(w.sReceiverVersion, 20) != pRead->sReceiverVersion)
            return sWhat + " written " + Quoted(NameText(w.sReceiverType, 20)) + " " +
                   Quoted(NameText(w.sReceiverVersion, 20)) + " read " + Quoted(pRead->sReceiverType) + " " +
                   Quoted(pRead->sReceiverVersion);
    }
    for (size_t u = 0; u < e.vRecords.size(); ++u) {
        const RNX_SBASRECORD& w = e.vRecords[u];
        const std::string sWhat = RecordName(w);
        if (u == r.vRecords.size())
            return sWhat + " missing (" + std::to_string(r.vRecords.size()) + " records read of " +
                   std::to_string(e.vRecords.size()) + " written)";
        const RNX_SBASRECORD& b = r.vRecords[u];
        if (b.uSatelliteNumber != w.uSatelliteNumber || !SameTime(w.oEpoch, b.oEpoch, 1, false))
            return sWhat + " missing (read " + RecordName(b) + " in its place)";
        const struct {
            const char* pName;
            uint32_t uWritten, uRead;
        } aFields[] = {{"band", w.uBand, b.uBand},
                       {"receiver channel", w.uReceiverChannel, b.uReceiverChannel},
                       {"source", w.uSource, b.uSource},
                       {"message type", w.uMessageType, b.uMessageType},
                       {"message length", static_cast<uint32_t>(w.vMessage.size()), b.uMessageLength}};
        for (const auto& f : aFields)
            if (f.uWritten != f.uRead)
                return sWhat + ": " + f.pName + " written " + std::to_string(f.uWritten) + " read " +
                       std::to_string(f.uRead);
        for (size_t k = 0; k < w.vMessage.size() || k < b.vMessage.size(); ++k) {
            const std::string sWritten = k < w.vMessage.size() ? std::to_string(w.vMessage[k]) : std::string("nothing");
            const std::string sRead = k < b.vMessage.size() ? std::to_string(b.vMessage[k]) : std::string("nothing");
            if (sWritten != sRead)
                return sWhat + ": byte " + std::to_string(k + 1) + " written " + sWritten + " read " + sRead;
        }
    }
    if (r.vRecords.size() > e.vRecords.size())
        return RecordName(r.vRecords[e.vRecords.size()]) + " read, not written";
    return std::string();
}

} // namespace sbasdetail

inline Result CompareSbas(const std::string& rsPath, const CExpectedSbas& roExpected)
{
    if (NothingToRead(rsPath, !roExpected.vRecords.empty()))
        return Ok();
    CSbasReadBack oRead;
    std::string s = ReadAndCheckReports(rsPath, roExpected, [&](IRnxReader& r) { r.SetOutputSbas(&oRead); });
    if (s.empty())
        s = sbasdetail::Compare(roExpected, oRead);
    return s.empty() ? Ok() : Differs(s);
}

class CRecordingInputSbas : public IRnxWriterInputSbas {
public:
    CRecordingInputSbas(IRnxWriterInputSbas& roInput, CExpectedSbas& roExpected) : oIn(roInput), oExpected(roExpected) {}
    virtual ~CRecordingInputSbas() = default;
    CRecordingInputSbas(const CRecordingInputSbas&) = delete;
    CRecordingInputSbas& operator=(const CRecordingInputSbas&) = delete;

    void Release() override {}
    void GetOptions(uint32_t& r) override { oIn.GetOptions(r); }
    void SetOptions(const uint32_t& r) override { oIn.SetOptions(r); }
    void SetOutputMode(const uint32_t& r) override { oIn.SetOutputMode(r); uOutputMode = r; }
    void SetSuppressedLabels(const uint64_t& r) override { oIn.SetSuppressedLabels(r); }
    void SetFilePeriod(uint32_t u, const uint16_t& r) override { oIn.SetFilePeriod(u, r); }
    void SetStationId(const std::string& r) override { oIn.SetStationId(r); }
    eRNX_ERROR SetOutputDirectory(const std::string& r) override { return oIn.SetOutputDirectory(r); }
    void SetFileNameInfo(const std::string& b, const std::string& x, const uint16_t& c) override
    {
        oIn.SetFileNameInfo(b, x, c);
    }
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& r) override { return oIn.SetFirstEpoch(r); }
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& r) override { return oIn.SetLastEpoch(r); }
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& a, const RNX_DATETIME& b) override { return oIn.SetEpochRange(a, b); }
    eRNX_ERROR Flush() override { return oIn.Flush(); }
    eRNX_ERROR OpenFile(const std::string& r) override { return oIn.OpenFile(r); }
    eRNX_ERROR Reserved14() override { return oIn.Reserved14(); }
    eRNX_ERROR SetRinexVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Noted(oIn.SetRinexVersionType(r), [&] { oExpected.SetVersionType(r); });
    }
    eRNX_ERROR SetPgmRunByDate(const RNX_PGMRUNBYDATE& r) override
    {
        return Noted(oIn.SetPgmRunByDate(r), [&] { oExpected.SetProgram(r); });
    }
    eRNX_ERROR AddComment(const std::string& r) override
    {
        return Noted(oIn.AddComment(r), [&] {
            if ((uOutputMode & eRNX_OM_NO_COMMENTS) == 0)
                oExpected.AddComment(r);
        });
    }
    eRNX_ERROR SetRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override
    {
        return Noted(oIn.SetRecIndexTypeVers(r), [&] { oExpected.SetRecIndexTypeVers(r); });
    }
    eRNX_ERROR WriteRecord(const RNX_SBASRECORD& r) override
    {
        return Noted(oIn.WriteRecord(r), [&] {
            if ((uOutputMode & eRNX_OM_NO_DATA) == 0)
                oExpected.AddRecord(r);
        });
    }
    eRNX_ERROR Reserved20() override { return oIn.Reserved20(); }
    eRNX_ERROR SetHeader(const RNX_SBASHEADER& r) override
    {
        return Noted(oIn.SetHeader(r), [&] { oExpected.SetHeader(r, (uOutputMode & eRNX_OM_NO_COMMENTS) == 0); });
    }

private:
    template <class TNote>
    static eRNX_ERROR Noted(eRNX_ERROR eResult, TNote&& note)
    {
        if (eResult == eRNX_S_OK)
            note();
        return eResult;
    }

    IRnxWriterInputSbas& oIn;
    CExpectedSbas& oExpected;
    uint32_t uOutputMode = 0;
};

} // namespace readback

#endif
