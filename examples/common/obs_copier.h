/*
 * Each callback that has a writer counterpart makes two calls, one to the host output and one to
 * the writer, and Both merges the two answers into the status the reader gets back. The writer's
 * result first passes through TakeItem for a header item, or through Take for an epoch or event,
 * together with the name of the writer call and a text for the item. Callbacks without a writer
 * counterpart return the host's answer alone. The writer and the host output are held by
 * reference, so both must outlive the copier.
 */
#ifndef KVORINEX_EXAMPLES_OBS_COPIER_H
#define KVORINEX_EXAMPLES_OBS_COPIER_H

// Copies an observation file from the reader to the writer: every header item goes to the matching
// setter of the writer input (LEAP SECONDS also when it gives only the current count), every epoch
// and event to the writer as it is read. The writer takes the first and last observation times,
// the satellite counts and the observation counts from what it writes, so those items are not
// forwarded.
//
// A host output given as pAlso sees every call too (to record or check what is read); it may stop
// or pause the read.

#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputObs.h"
#include "copy_tally.h"
#include "obs_continue_output.h"

// The CCopyTally base carries the counts and notes of the copy, so they belong to one copier and
// are reached through the same object that the reader calls.
class CObsCopier : public IRnxReaderOutputObs, public CCopyTally {
public:
    // A version number given is written instead of the input's.
    explicit CObsCopier(IRnxWriterInputObs& roWriter, IRnxReaderOutputObs* pAlso = nullptr,
                        float fVersionNumber = 0.0f)
        : oWriter(roWriter), oAlso(pAlso != nullptr ? *pAlso : oNone), fVersion(fVersionNumber)
    {
    }
    virtual ~CObsCopier() = default;
    // Without a host output, oAlso refers to this object's own oNone. A member-wise copy would
    // keep referring to the oNone of the source object and dangle once that is gone, so copying is
    // ruled out.
    CObsCopier(const CObsCopier&) = delete;
    CObsCopier& operator=(const CObsCopier&) = delete;

    // Set it before the read starts, since it is looked at only when an epoch or event arrives.
    bool bHeaderOnly = false;   // copy the header items, stop at the first epoch or event

    // With no writer side there is nothing to merge: the host's answer goes straight back to the
    // reader, and without a host oNone answers continue.
    eRNX_READSTATUS OnSource(const std::string& r) override { return oAlso.OnSource(r); }
    eRNX_READSTATUS Reserved1() override { return oAlso.Reserved1(); }
    eRNX_READSTATUS OnState(const uint32_t& r) override { return oAlso.OnState(r); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        // Both calls are made before Both runs, so the writer gets the item even when the host
        // asks to stop. The language does not fix which of the two arguments is evaluated first,
        // so a host must not rely on seeing an item before the writer has it. This holds for each
        // callback built this way. Here the two sides can also see different values: with fVersion
        // 3.05 and an input of 2.11, the host gets 2.11 and the writer 3.05.
        return Both(oAlso.OnVersionType(r), TakeItem("SetRinexVersionType", oWriter.SetRinexVersionType(Versioned(r)),
                                                           "RINEX VERSION / TYPE"));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        // The first text names the writer call made in the second argument and the last one is the
        // header label; keep them in step when a setter changes, as the compiler cannot check
        // them.
        return Both(oAlso.OnProgram(r),
                    TakeItem("SetPgmRunByDate", oWriter.SetPgmRunByDate(r), "PGM / RUN BY / DATE"));
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        return Both(oAlso.OnComment(r), TakeItem("AddComment", oWriter.AddComment(r), "COMMENT"));
    }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override
    {
        return Both(oAlso.OnMarkerName(r), TakeItem("SetMarkerName", oWriter.SetMarkerName(r), "MARKER NAME"));
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override
    {
        return Both(oAlso.OnMarkerNumber(r),
                    TakeItem("SetMarkerNumber", oWriter.SetMarkerNumber(r), "MARKER NUMBER"));
    }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override
    {
        return Both(oAlso.OnMarkerType(r), TakeItem("SetMarkerType", oWriter.SetMarkerType(r, ""), "MARKER TYPE"));
    }
    eRNX_READSTATUS OnObserverAgency(const std::string& o, const std::string& a) override
    {
        return Both(oAlso.OnObserverAgency(o, a),
                    TakeItem("SetObserverAgency", oWriter.SetObserverAgency(o, a), "OBSERVER / AGENCY"));
    }
    eRNX_READSTATUS OnReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        return Both(oAlso.OnReceiver(n, t, v),
                    TakeItem("SetReceiver", oWriter.SetReceiver(n, t, v), "REC # / TYPE / VERS"));
    }
    eRNX_READSTATUS OnAntenna(const std::string& n, const std::string& t) override
    {
        return Both(oAlso.OnAntenna(n, t), TakeItem("SetAntenna", oWriter.SetAntenna(n, t), "ANT # / TYPE"));
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override
    {
        return Both(oAlso.OnApproxPosition(r),
                    TakeItem("SetApproxPosition", oWriter.SetApproxPosition(r), "APPROX POSITION XYZ"));
    }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override
    {
        return Both(oAlso.OnAntennaDelta(r),
                    TakeItem("SetAntennaDelta", oWriter.SetAntennaDelta(r), "ANTENNA: DELTA"));
    }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        return Both(oAlso.OnAntennaPhaseCenter(r),
                    TakeItem("SetAntennaPhaseCenter", oWriter.SetAntennaPhaseCenter(r), "ANTENNA: PHASECENTER"));
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override
    {
        return Both(oAlso.OnAntennaBoresight(r),
                    TakeItem("SetAntennaBoresight", oWriter.SetAntennaBoresight(r), "ANTENNA: B.SIGHT XYZ"));
    }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override
    {
        return Both(oAlso.OnAntennaZeroDirAzimuth(r),
                    TakeItem("SetAntennaZeroDirAzimuth", oWriter.SetAntennaZeroDirAzimuth(r), "ANTENNA: ZERODIR AZI"));
    }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override
    {
        return Both(oAlso.OnAntennaZeroDirXyz(r),
                    TakeItem("SetAntennaZeroDirXyz", oWriter.SetAntennaZeroDirXyz(r), "ANTENNA: ZERODIR XYZ"));
    }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override
    {
        return Both(oAlso.OnCenterOfMass(r),
                    TakeItem("SetCenterOfMass", oWriter.SetCenterOfMass(r), "CENTER OF MASS: XYZ"));
    }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        return Both(oAlso.OnSysObsTypes(r),
                    TakeItem("SetSysObsTypes", oWriter.SetSysObsTypes(r), "SYS / # / OBS TYPES"));
    }
    eRNX_READSTATUS OnInterval(const double& r) override
    {
        // The reader gives a single value for this item, so the second argument of the setter is
        // fixed at 0.0.
        return Both(oAlso.OnInterval(r), TakeItem("SetInterval", oWriter.SetInterval(r, 0.0), "INTERVAL"));
    }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& r) override { return oAlso.OnTimeOfFirstObs(r); }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& r) override { return oAlso.OnTimeOfLastObs(r); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override
    {
        // The writer takes a yes or no, so any non-zero number becomes true: 1 and 2 are written
        // alike, while the host still sees the number as read.
        return Both(oAlso.OnRcvClockOffsAppl(u),
                    TakeItem("SetRcvClockOffsApplied", oWriter.SetRcvClockOffsApplied(u != 0), "RCV CLOCK OFFS APPL"));
    }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override
    {
        return Both(oAlso.OnDcbsApplied(r),
                    TakeItem("SetDcbsApplied", oWriter.SetDcbsApplied(r), "SYS / DCBS APPLIED"));
    }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override
    {
        return Both(oAlso.OnPcvsApplied(r),
                    TakeItem("SetPcvsApplied", oWriter.SetPcvsApplied(r), "SYS / PCVS APPLIED"));
    }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        return Both(oAlso.OnPhaseShift(r, d),
                    TakeItem("SetPhaseShift", oWriter.SetPhaseShift(r, d), "SYS / PHASE SHIFT"));
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        return Both(oAlso.OnGlonassSlotFrq(r),
                    TakeItem("SetGlonassSlotFrq", oWriter.SetGlonassSlotFrq(r), "GLONASS SLOT / FRQ #"));
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override
    {
        return Both(oAlso.OnGlonassCodPhsBis(r),
                    TakeItem("SetGlonassCodPhsBis", oWriter.SetGlonassCodPhsBis(r), "GLONASS COD/PHS/BIS"));
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        return Both(oAlso.OnLeapSeconds(r), TakeItem("SetLeapSeconds", oWriter.SetLeapSeconds(r), "LEAP SECONDS"));
    }
    // Comes first for every LEAP SECONDS line; OnLeapSeconds follows when the line gives more.
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        // A line that gives more than the count reaches the writer twice, first as this value and
        // then as the whole record from OnLeapSeconds, both times under the same label.
        return Both(oAlso.OnLeapSecondsCurrent(r),
                    TakeItem("SetLeapSecondsValue", oWriter.SetLeapSecondsValue(r), "LEAP SECONDS"));
    }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t& r) override { return oAlso.OnNrOfSatellites(r); }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& r) override { return oAlso.OnPrnNrOfObs(r); }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        // Checked before anything else, so the epoch that ends a header-only copy is neither
        // counted nor shown to the host or the writer.
        if (bHeaderOnly)
            return eRNX_READ_STOP;
        // Raised before the write, so an epoch the writer turns down has been counted as well.
        ++uRecords;
        return Both(oAlso.OnEpoch(r), Take("WriteEpochCopy", oWriter.WriteEpochCopy(r), [this, &r] {
                        // The lambda runs only if Take calls it, and it does more than build text:
                        // it also leaves the note on the missing time system. The test for an
                        // empty vNotes keeps a file with thousands of such epochs from adding the
                        // same note for each one; a note already there for another reason holds it
                        // back too.
                        if (r.oEpoch.uTimeSystem == 0 && vNotes.empty())
                            vNotes.push_back("the input gives its epochs no time system (a mixed file without TIME "
                                             "OF FIRST OBS), and the writer writes no epoch without one");
                        return "epoch " + rnxexample::EpochText(r.oEpoch) +
                               (r.oEpoch.uTimeSystem == 0 ? " without a time system" : "");
                    }));
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override
    {
        // An event ends a header-only copy just as an epoch does, so the read stops at whichever
        // comes first.
        if (bHeaderOnly)
            return eRNX_READ_STOP;
        ++uEvents;
        return Both(oAlso.OnEventEpoch(r), Take("WriteEvent", oWriter.WriteEvent(r), [&r] {
                        // The stored flag is one higher than the number shown: a uFlag of 5 gives
                        // "event of flag 4". The cast makes to_string print a number and lets a
                        // stored 0 come out as -1.
                        return "event of flag " + std::to_string(static_cast<int>(r.uFlag) - 1) + " at " + rnxexample::EpochText(r.oEpoch);
                    }));
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER& r) override { return oAlso.OnFirstEpochHeader(r); }
    // The writer has no call here because it gets the header item by item from the callbacks
    // above; the host alone receives it as a whole.
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& r) override { return oAlso.OnHeader(r); }

private:
    // Takes the record by value, so the change stays in the copy and the reader's own record is
    // untouched. Only the version number is replaced; a given number of 0 or below leaves it as
    // read.
    RNX_RINEXVERSIONTYPE Versioned(RNX_RINEXVERSIONTYPE oVersionType) const
    {
        if (fVersion > 0.0f)
            oVersionType.fVersion = fVersion;
        return oVersionType;
    }

    IRnxWriterInputObs& oWriter;
    // Declared before oAlso because members are built in this order, and the constructor may bind
    // oAlso to it.
    CContinueOutputObs oNone;
    // The host output or oNone, never null, so the callbacks need no test.
    IRnxReaderOutputObs& oAlso;
    float fVersion;
};

#endif
