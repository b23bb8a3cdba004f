#ifndef KVORINEX_TESTS_READBACK_METAUX_H
#define KVORINEX_TESTS_READBACK_METAUX_H

// Read-back comparison of meteorological and auxiliary-data files: what a host gave the writer and
// got 0 for (CExpectedMet / CExpectedAux, filled by hand or by CRecordingInputMet / ...Aux), against
// what the reader delivers from the written file (CompareMet / CompareAux).
//
// Equal means, item by item:
// - no report, or only those the expected object names; the reader returns 0;
// - RINEX VERSION / TYPE: the version given; PGM / RUN BY / DATE: program and run-by, the date to the
//   second with its zone from 3.01 on, to the minute before; comments in order (the writer adds its
//   own); marker name (60 columns) and number (20);
// - the observation types in order; every sensor by type with model, type (20 columns each) and
//   accuracy to 1 decimal, blank (NaN) and 0.0 distinct; every sensor position by type to 4 decimals;
// - records: every record in order, none more; its epoch with the seconds rounded (meteorological:
//   whole seconds, auxiliary: hundredths) and carried, the full year; every value the host gave, of
//   its type, to the decimals of its field; types the host gave no value for read blank.
//
// The value fields are a library table that no exported header gives, so it is restated here:
// meteorological values F7.1; auxiliary values F12.6 from 3.02, F11.6 from 2.20 (TT: F7.3), F7.3 before.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "readback_common.h"

namespace readback {

// Decimals of a value field of a file type at a version code.
inline int MetAuxValueDecimals(uint32_t uFileType, uint32_t uVersionCode, uint32_t uType)
{
    if (uFileType == eRNX_FILETYPE_MET)
        return 1;
    if (uVersionCode >= eRNX_VERSION_302)
        return 6;
    if (uVersionCode >= eRNX_VERSION_220 && uType != eRNX_AUX_TT)
        return 6;
    return 3;
}

inline std::string MetAuxTypeText(uint32_t uFileType, uint32_t uType)
{
    static const char* const apMet[] = {"none", "PR", "TD", "HR", "ZW", "ZD", "ZT", "WD", "WS", "RI", "HI"};
    static const char* const apAux[] = {"none", "TN", "TE", "TT"};
    if (uFileType == eRNX_FILETYPE_MET)
        return uType < 11 ? apMet[uType] : std::to_string(uType);
    return uType < 4 ? apAux[uType] : std::to_string(uType);
}

class CExpectedMetAux : public CExpectedFile {
public:
    explicit CExpectedMetAux(uint32_t uType) : uFileType(uType) {}

    void SetMarkerName(const std::string& r) { bMarkerName = true; sMarkerName = r; }
    void SetMarkerNumber(const std::string& r) { bMarkerNumber = true; sMarkerNumber = r; }
    void SetObsTypes(const std::vector<uint32_t>& r) { bObsTypes = true; vObsTypes = r; }
    // Replaces the sensor of the same type; type 0 with empty texts and accuracy 0.0 clears them all.
    void SetSensor(const RNX_SENSOR& r)
    {
        if (r.uObsType == 0 && r.sModel.empty() && r.sType.empty() && r.dAccuracy == 0.0) {
            vSensors.clear();
            return;
        }
        for (RNX_SENSOR& o : vSensors)
            if (o.uObsType == r.uObsType) {
                o = r;
                return;
            }
        vSensors.push_back(r);
    }
    // Replaces the position of the same type; kind 0 with H 0.0 removes it (type 0: all of them).
    void SetSensorPosition(const RNX_SENSORPOS& r)
    {
        if (r.uCoordKind == 0 && r.dH == 0.0) {
            for (size_t u = vPositions.size(); u-- > 0;)
                if (r.uObsType == 0 || vPositions[u].uObsType == r.uObsType)
                    vPositions.erase(vPositions.begin() + static_cast<std::ptrdiff_t>(u));
            return;
        }
        for (RNX_SENSORPOS& o : vPositions)
            if (o.uObsType == r.uObsType) {
                o = r;
                return;
            }
        vPositions.push_back(r);
    }
    // A whole header: every field of it (version and program line only when given: a version of 0
    // or an empty program line leaves the writer's own). Its marker name and number take the place
    // of those set before, an empty name being none (the writer's default).
    void SetHeader(const RNX_METAUXHEADER& r)
    {
        if (r.oVersionType.fVersion != 0.0f)
            SetVersionType(r.oVersionType);
        if (!r.oProgram.sProgram.empty() || !r.oProgram.sRunBy.empty() || !r.oProgram.oDate.IsUnset())
            SetProgram(r.oProgram);
        vComments.clear();
        for (const std::string& c : r.vComments)
            AddComment(c);
        SetObsTypes(r.vObsTypes);
        vSensors = r.vSensors;
        vPositions = r.vSensorPositions;
        SetMarkerName(r.sMarkerName);
        SetMarkerNumber(r.sMarkerNumber);
    }
    void AddRecord(const RNX_METAUXDATA& r) { vRecords.push_back(r); }

    uint32_t uFileType;
    bool bMarkerName = false, bMarkerNumber = false, bObsTypes = false;
    std::string sMarkerName, sMarkerNumber;
    std::vector<uint32_t> vObsTypes;
    std::vector<RNX_SENSOR> vSensors;
    std::vector<RNX_SENSORPOS> vPositions;
    std::vector<RNX_METAUXDATA> vRecords;
};

class CExpectedMet : public CExpectedMetAux {
public:
    CExpectedMet() : CExpectedMetAux(eRNX_FILETYPE_MET) {}
};

class CExpectedAux : public CExpectedMetAux {
public:
    CExpectedAux() : CExpectedMetAux(eRNX_FILETYPE_AUX) {}
};

// What a meteorological or auxiliary read delivers (the outputs share every slot but the reserved ones).
template <class TOutput>
class CMetAuxReadBackT : public TOutput {
public:
    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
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
    eRNX_READSTATUS OnMarkerName(const std::string& r) override
    {
        bMarkerName = true;
        sMarkerName = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override
    {
        bMarkerNumber = true;
        sMarkerNumber = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override
    {
        bObsTypes = true;
        vObsTypes = r;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override { vSensors.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override
    {
        vPositions.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override { vRecords.push_back(r); return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }
    virtual ~CMetAuxReadBackT() = default;

    bool bVersion = false, bProgram = false, bMarkerName = false, bMarkerNumber = false, bObsTypes = false;
    RNX_RINEXVERSIONTYPE oVersion;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::string sMarkerName, sMarkerNumber;
    std::vector<uint32_t> vObsTypes;
    std::vector<RNX_SENSOR> vSensors;
    std::vector<RNX_SENSORPOS> vPositions;
    std::vector<RNX_METAUXDATA> vRecords;
};

class CMetReadBack : public CMetAuxReadBackT<IRnxReaderOutputMet> {
public:
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

class CAuxReadBack : public CMetAuxReadBackT<IRnxReaderOutputAux> {
public:
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

namespace metauxdetail {

// The values of one record written and one read at the same epoch: empty when they are equal.
inline std::string CompareValues(uint32_t uFile, uint32_t uCode, const RNX_METAUXDATA& w, const RNX_METAUXDATA& b,
                                 const std::string& sWhat)
{
    for (const auto& v : w.vValues) {
        const std::string sType = MetAuxTypeText(uFile, v.first);
        const std::pair<uint32_t, double>* pRead = nullptr;
        for (const auto& k : b.vValues)
            if (k.first == v.first)
                pRead = &k;
        const int iDecimals = MetAuxValueDecimals(uFile, uCode, v.first);
        if (pRead == nullptr) {
            if (std::isnan(v.second))
                continue;   // not given either way
            return sWhat + ": " + sType + " written " + FixedText(v.second, iDecimals) + " missing";
        }
        if (!SameFixed(v.second, pRead->second, iDecimals))
            return sWhat + ": " + sType + " written " + FixedText(v.second, iDecimals + 2) + " read " +
                   FixedText(pRead->second, iDecimals + 2);
    }
    for (const auto& k : b.vValues) {
        bool bGiven = false;
        for (const auto& v : w.vValues)
            bGiven = bGiven || v.first == k.first;
        if (!bGiven && !std::isnan(k.second))
            return sWhat + ": " + MetAuxTypeText(uFile, k.first) + " read " + FixedText(k.second, 3) +
                   ", not written";
    }
    return std::string();
}

template <class TRead>
std::string Compare(const CExpectedMetAux& e, const TRead& r)
{
    const uint32_t uFile = e.uFileType;
    if (!r.bVersion)
        return "RINEX VERSION / TYPE missing";
    if (e.bVersionType && !SameVersion(e.oVersionType.fVersion, r.oVersion.fVersion))
        return "RINEX VERSION / TYPE: version written " + FixedText(e.oVersionType.fVersion, 2) + " read " +
               FixedText(r.oVersion.fVersion, 2);
    if (r.oVersion.uFileType != uFile)
        return "RINEX VERSION / TYPE: file type read " + std::to_string(r.oVersion.uFileType);
    const uint32_t uCode = VersionCodeOf(r.oVersion.fVersion);
    if (e.bProgram) {
        if (!r.bProgram)
            return "PGM / RUN BY / DATE missing";
        const std::string s = CompareProgram(e.oProgram, r.oProgram, uCode >= eRNX_VERSION_301);
        if (!s.empty())
            return s;
    }
    std::string s = MissingComment(e.vComments, r.vComments);
    if (!s.empty())
        return s;
    // An empty marker name is none: the writer writes its default.
    if (e.bMarkerName && !NameText(e.sMarkerName, 60).empty() &&
        (!r.bMarkerName || NameText(e.sMarkerName, 60) != r.sMarkerName))
        return "MARKER NAME written " + Quoted(NameText(e.sMarkerName, 60)) + " read " +
               (r.bMarkerName ? Quoted(r.sMarkerName) : std::string("nothing"));
    if (e.bMarkerNumber && NameText(e.sMarkerNumber, 20) != r.sMarkerNumber)
        return "MARKER NUMBER written " + Quoted(NameText(e.sMarkerNumber, 20)) + " read " + Quoted(r.sMarkerNumber);
    if (e.bObsTypes && e.vObsTypes != r.vObsTypes) {
        std::string sWritten, sRead;
        for (uint32_t u : e.vObsTypes)
            sWritten += " " + MetAuxTypeText(uFile, u);
        for (uint32_t u : r.vObsTypes)
            sRead += " " + MetAuxTypeText(uFile, u);
        return "# / TYPES OF OBSERV written" + sWritten + " read" + sRead;
    }
    // A header given whole may name a type twice: the n-th line of a type written is the n-th read.
    const auto NthOfType = [](const auto& rvRead, const auto& rvWritten, const auto& roWritten) {
        size_t uBefore = 0;
        for (const auto& o : rvWritten) {
            if (&o == &roWritten)
                break;
            uBefore += o.uObsType == roWritten.uObsType;
        }
        for (const auto& b : rvRead)
            if (b.uObsType == roWritten.uObsType && uBefore-- == 0)
                return &b;
        return static_cast<decltype(&rvRead.front())>(nullptr);
    };
    for (const RNX_SENSOR& w : e.vSensors) {
        // The header holds sensors of the types it declares only (the types compared equal above).
        if (std::find(r.vObsTypes.begin(), r.vObsTypes.end(), w.uObsType) == r.vObsTypes.end())
            continue;
        const std::string sWhat = "SENSOR MOD/TYPE/ACC of " + MetAuxTypeText(uFile, w.uObsType);
        const RNX_SENSOR* pRead = NthOfType(r.vSensors, e.vSensors, w);
        if (pRead == nullptr)
            return sWhat + " missing";
        if (NameText(w.sModel, 20) != pRead->sModel || NameText(w.sType, 20) != pRead->sType)
            return sWhat + ": model and type written " + Quoted(NameText(w.sModel, 20)) + " " +
                   Quoted(NameText(w.sType, 20)) + " read " + Quoted(pRead->sModel) + " " + Quoted(pRead->sType);
        if (!SameFixed(w.dAccuracy, pRead->dAccuracy, 1))
            return sWhat + ": accuracy written " + FixedText(w.dAccuracy, 1) + " read " + FixedText(pRead->dAccuracy, 1);
    }
    for (const RNX_SENSORPOS& w : e.vPositions) {
        const std::string sWhat = "SENSOR POS XYZ/H of " + MetAuxTypeText(uFile, w.uObsType);
        const RNX_SENSORPOS* pRead = NthOfType(r.vPositions, e.vPositions, w);
        if (pRead == nullptr)
            return sWhat + " missing";
        const double ad[4][2] = {{w.dX, pRead->dX}, {w.dY, pRead->dY}, {w.dZ, pRead->dZ}, {w.dH, pRead->dH}};
        const char* apNames[4] = {"X", "Y", "Z", "H"};
        for (int i = 0; i < 4; ++i)
            if (!SameFixed(ad[i][0], ad[i][1], 4))
                return sWhat + ": " + apNames[i] + " written " + FixedText(ad[i][0], 4) + " read " +
                       FixedText(ad[i][1], 4);
    }
    const int iSecondDecimals = uFile == eRNX_FILETYPE_MET ? 0 : 2;
    for (size_t u = 0; u < e.vRecords.size(); ++u) {
        const RNX_METAUXDATA& w = e.vRecords[u];
        const std::string sWhat = "record " + TimeText(RoundedTime(w.oEpoch, iSecondDecimals), iSecondDecimals);
        if (u == r.vRecords.size())
            return sWhat + " missing (" + std::to_string(r.vRecords.size()) + " records read of " +
                   std::to_string(e.vRecords.size()) + " written)";
        const RNX_METAUXDATA& b = r.vRecords[u];
        if (!SameTime(w.oEpoch, b.oEpoch, iSecondDecimals, false))
            return sWhat + " missing (read " + TimeText(b.oEpoch, iSecondDecimals) + " in its place)";
        s = CompareValues(uFile, uCode, w, b, sWhat);
        if (!s.empty())
            return s;
    }
    if (r.vRecords.size() > e.vRecords.size())
        return "record " + TimeText(r.vRecords[e.vRecords.size()].oEpoch, iSecondDecimals) + " read, not written";
    return std::string();
}

} // namespace metauxdetail

inline Result CompareMet(const std::string& rsPath, const CExpectedMetAux& roExpected)
{
    if (NothingToRead(rsPath, !roExpected.vRecords.empty()))
        return Ok();
    CMetReadBack oRead;
    std::string s = ReadAndCheckReports(rsPath, roExpected, [&](IRnxReader& r) { r.SetOutputMet(&oRead); });
    if (s.empty())
        s = metauxdetail::Compare(roExpected, oRead);
    return s.empty() ? Ok() : Differs(s);
}

inline Result CompareAux(const std::string& rsPath, const CExpectedMetAux& roExpected)
{
    if (NothingToRead(rsPath, !roExpected.vRecords.empty()))
        return Ok();
    CAuxReadBack oRead;
    std::string s = ReadAndCheckReports(rsPath, roExpected, [&](IRnxReader& r) { r.SetOutputAux(&oRead); });
    if (s.empty())
        s = metauxdetail::Compare(roExpected, oRead);
    return s.empty() ? Ok() : Differs(s);
}

// The part of the meteorological and auxiliary writer inputs that the two share, recording what the
// library's input accepted into the expected object.
template <class TInput>
class CRecordingInputMetAuxT : public TInput {
public:
    CRecordingInputMetAuxT(TInput& roInput, CExpectedMetAux& roExpected) : oIn(roInput), oExpected(roExpected)
    {
        oIn.GetOptions(uOptions);
    }
    virtual ~CRecordingInputMetAuxT() = default;
    CRecordingInputMetAuxT(const CRecordingInputMetAuxT&) = delete;
    CRecordingInputMetAuxT& operator=(const CRecordingInputMetAuxT&) = delete;

    void Release() override {}
    void GetOptions(uint32_t& r) override { oIn.GetOptions(r); }
    void SetOptions(const uint32_t& r) override
    {
        oIn.SetOptions(r);
        oIn.GetOptions(uOptions);
    }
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
    eRNX_ERROR SetMarkerName(const std::string& r) override
    {
        return Noted(oIn.SetMarkerName(r), [&] { oExpected.SetMarkerName(r); });
    }
    eRNX_ERROR SetMarkerNumber(const std::string& r) override
    {
        return Noted(oIn.SetMarkerNumber(r), [&] { oExpected.SetMarkerNumber(r); });
    }
    eRNX_ERROR SetObsTypes(const std::vector<uint32_t>& r) override
    {
        return Noted(oIn.SetObsTypes(r), [&] { oExpected.SetObsTypes(AsKept(r)); });
    }
    eRNX_ERROR SetSensor(const RNX_SENSOR& r) override
    {
        return Noted(oIn.SetSensor(r), [&] { oExpected.SetSensor(r); });
    }
    eRNX_ERROR SetSensorPosition(const RNX_SENSORPOS& r) override
    {
        return Noted(oIn.SetSensorPosition(r), [&] { oExpected.SetSensorPosition(r); });
    }
    eRNX_ERROR WriteRecord(const RNX_METAUXDATA& r) override
    {
        return Noted(oIn.WriteRecord(r), [&] {
            if ((uOutputMode & eRNX_OM_NO_DATA) == 0)
                oExpected.AddRecord(r);
        });
    }
    eRNX_ERROR Reserved24() override { return oIn.Reserved24(); }
    eRNX_ERROR SetHeader(const RNX_METAUXHEADER& r) override
    {
        return Noted(oIn.SetHeader(r), [&] {
            RNX_METAUXHEADER o = r;
            o.vObsTypes = AsKept(r.vObsTypes);
            oExpected.SetHeader(o);
        });
    }

protected:
    template <class TNote>
    static eRNX_ERROR Noted(eRNX_ERROR eResult, TNote&& note)
    {
        if (eResult == eRNX_S_OK)
            note();
        return eResult;
    }

    TInput& oIn;
    CExpectedMetAux& oExpected;
    uint32_t uOutputMode = 0;
    uint32_t uOptions = 0;
    // The writer sorts the types it takes while the options say so.
    std::vector<uint32_t> AsKept(std::vector<uint32_t> v) const
    {
        if ((uOptions & eRNX_WO_SORT_OBSTYPES) != 0)
            std::sort(v.begin(), v.end());
        return v;
    }
};

class CRecordingInputMet : public CRecordingInputMetAuxT<IRnxWriterInputMet> {
public:
    using CRecordingInputMetAuxT::CRecordingInputMetAuxT;
    eRNX_ERROR WriteHeader(const RNX_DATETIME& r) override { return oIn.WriteHeader(r); }
};

using CRecordingInputAux = CRecordingInputMetAuxT<IRnxWriterInputAux>;

} // namespace readback

#endif
