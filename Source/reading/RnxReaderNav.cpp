// Navigation reader: object, start and end of a source, header labels and the header check.

#include "RnxReaderNav.h"

#include "RnxEpoch.h"

CRnxReaderNav::CRnxReaderNav() : CRnxReaderOf(eRNX_FILETYPE_NAV, eRNX_VERSION_200)
{
    vValues.reserve(3 + 4 * 8);
}

CRnxReaderNav::~CRnxReaderNav() = default;

void CRnxReaderNav::Finish(uint32_t& ruStatus)
{
    FinishSource(ruStatus, &IRnxReaderOutputNav::OnNavFile);
    // Collecting, the whole-file call decides; silent, there is none, and the run goes on.
    if (pOutput != nullptr && IsCollecting() && IsSilent())
        ruStatus = eRNX_READ_CONTINUE;
    // The line reader stays until the reader is destroyed.
}

void CRnxReaderNav::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    // A missing version label stops the file; the labels checked next give warnings and leave
    // ruStatus alone.
    if (ReportMissingLabels(roInfo, {eLABEL_RINEX_VERSION_TYPE}, eRNX_E_HEADER_DATA_MISSING))
        ruStatus = eRNX_READ_STOP_FILE;
    ReportMissingLabels(roInfo, {eLABEL_PGM_RUN_BY_DATE, eLABEL_END_OF_HEADER}, eRNX_W_HEADER_DATA_MISSING);
}

eRNX_ERROR CRnxReaderNav::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                         RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
{
    using R = CRnxReaderNav;
    // Built once and shared by all readers of this class; it holds member pointers, no state of
    // one reader.
    static const CRnxLabelRouter<R> oRouter({
        {eLABEL_RINEX_VERSION_TYPE, &R::ReadVersionType},
        {eLABEL_PGM_RUN_BY_DATE, &R::ReadProgram},
        {eLABEL_COMMENT, &R::ReadComment},
        {eLABEL_LEAP_SECONDS, &R::ReadLeapSeconds},
        {eLABEL_END_OF_HEADER, &R::ReadNothing},
        {eLABEL_IONOSPHERIC_CORR, &R::ReadIonoCorr},
        {eLABEL_TIME_SYSTEM_CORR, &R::ReadTimeSysCorr},
        {eLABEL_DATA_RECORD, &R::ReadDataLine},
    });
    return oRouter.Route(*this, {rsLine, eLabel, pLineReader, roInfo, ruStatus});
}

eRNX_ERROR CRnxReaderNav::ReadDataLine(const LabelLine& roLine)
{
    return ReadNavRecord(roLine.rsLine, roLine.ruStatus, roLine.roInfo, roLine.pLineReader);
}

eRNX_ERROR CRnxReaderNav::ReadIonoCorr(const LabelLine& roLine)
{
    RNX_IONOCORR oCorr;
    const eRNX_ERROR eResult = ParseIonosphericCorr(roLine.rsLine, oCorr);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.vIonoCorr.push_back(oCorr);
    Deliver(roLine.ruStatus, &IRnxReaderOutputNav::OnIonoCorr, oCorr);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::ReadTimeSysCorr(const LabelLine& roLine)
{
    RNX_TIMESYSCORR oCorr;
    const eRNX_ERROR eResult = ParseTimeSystemCorr(roLine.rsLine, oCorr);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.vTimeSysCorr.push_back(oCorr);
    Deliver(roLine.ruStatus, &IRnxReaderOutputNav::OnTimeSystemCorr, oCorr);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::ReadLeapSeconds(const LabelLine& roLine)
{
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    const eRNX_ERROR eResult = ParseLeapSeconds(roLine.rsLine, oLeap);
    if (eResult != eRNX_S_OK)
        return eResult;
    // The values stand in the file's own system (G 1 GPS ... I 6 IRN; mixed 8, SBAS 7: same codes).
    oLeap.uTimeSystem = uSatSystem;
    // Stored before the future count is adjusted below, so the collected header keeps the count as
    // parsed.
    if (IsCollecting())
        oHeader.oLeapSeconds = oLeap;

    uint32_t& ruStatus = roLine.ruStatus;
    if (pOutput != nullptr && !IsSilent()) {
        ruStatus = eRNX_READ_CONTINUE;
        ruStatus = pOutput->OnLeapSecondsCurrent(oLeap.iCurrent);
        const bool bWeekGiven = oLeap.uWeek != 0xFFFF;
        const bool bDayGiven = oLeap.uDay != 0xFF;
        // The permitted day range depends on whether the week is a BeiDou week, so that is settled
        // first.
        const bool bDayValid = bDayGiven && RnxIsLeapSecondsDayInRange(oLeap.uDay, RnxIsLeapSecondsWeekOfBdt(oLeap));
        if (bWeekGiven && oLeap.uWeek >= 1 && bDayValid) {
            // A future count outside 1 to 999999 is replaced by the current one: current 18 and
            // future 0 are delivered as 18 and 18.
            if (oLeap.iFuture < 1 || oLeap.iFuture > 999999)
                oLeap.iFuture = oLeap.iCurrent;
            ruStatus = eRNX_READ_CONTINUE;
            ruStatus = pOutput->OnLeapSeconds(oLeap);
        } else if (bWeekGiven || bDayGiven) {
            return eRNX_W_DATA_INVALID;
        }
        const bool bBdtOnly = oLeap.uTimeSystem == eRNX_TIME_BDT && oLeap.uLineTimeSystem == eRNX_TIME_BDT;
        if (oLeap.iCurrent < 1 || oLeap.iCurrent > 999999 || (bBdtOnly && oLeap.iCurrent >= kRnxBdtLeapSeconds))
            return eRNX_W_DATA_INVALID;
    }
    // The reader keeps just the current count for its own use; week, day and future count stay
    // marked as not given.
    RNX_LEAPSECONDS oOwn = RnxLeapSecondsNotGiven();
    oOwn.uTimeSystem = 0;
    oOwn.iCurrent = oLeap.iCurrent;
    oLeapSeconds = oOwn;
    return eRNX_S_OK;
}
