// Navigation reader: object, start and end of a source, header labels and the header check.

#include "RnxReaderNav.h"

#include "RnxEpoch.h"

CRnxReaderNav::CRnxReaderNav() : CRnxReaderBase(eRNX_FILETYPE_NAV)
{
    vValues.reserve(3 + 4 * 8);
    sOrbitLine.reserve(4096);
}

CRnxReaderNav::~CRnxReaderNav()
{
    pOutput = nullptr;
}

eRNX_ERROR CRnxReaderNav::Begin(uint32_t& ruStatus)
{
    eRNX_ERROR eResult = CRnxReaderBase::Begin(ruStatus);
    if (eResult != eRNX_S_OK)
        return eResult;
    std::string sSourceName;
    eResult = pSource->GetName(sSourceName);
    if (eResult != eRNX_S_OK)
        return eResult;
    oNavFile = RNX_NAVFILE();
    oNavFile.sSourceName = sSourceName;
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        ruStatus = pOutput->OnSource(sSourceName);
    }
    return eRNX_S_OK;
}

void CRnxReaderNav::Finish(uint32_t& ruStatus)
{
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        ruStatus = pOutput->OnState(eRNX_SECTION_END);
    }
    if (IsDom()) {
        Deliver(ruStatus, [this](IRnxReaderOutputNav& roOut) { return roOut.OnNavFile(oNavFile); });
        oNavFile = RNX_NAVFILE();
    }
    // The line reader stays until the reader is destroyed.
}

void CRnxReaderNav::NotifyState(uint32_t& ruStatus, const uint32_t& ruSection)
{
    if (pOutput != nullptr)
        ruStatus = pOutput->OnState(ruSection);
}

void CRnxReaderNav::ReportMissing(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel, eRNX_ERROR eCode)
{
    const uint32_t uSavedLabel = roInfo.uLabel;
    roInfo.uLabel = eLabel;
    ReportMessage(roInfo, eCode);
    roInfo.uLabel = uSavedLabel;
}

void CRnxReaderNav::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    if (!IsLabelSeen(eLABEL_RINEX_VERSION_TYPE)) {
        ReportMissing(roInfo, eLABEL_RINEX_VERSION_TYPE, eRNX_E_HEADER_DATA_MISSING);
        ruStatus = eRNX_READ_STOP_FILE;
    }
    if (!IsLabelSeen(eLABEL_PGM_RUN_BY_DATE))
        ReportMissing(roInfo, eLABEL_PGM_RUN_BY_DATE, eRNX_W_HEADER_DATA_MISSING);
    if (!IsLabelSeen(eLABEL_END_OF_HEADER))
        ReportMissing(roInfo, eLABEL_END_OF_HEADER, eRNX_W_HEADER_DATA_MISSING);
}

// Routing of a line by its label; one member per label.
eRNX_ERROR CRnxReaderNav::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                         RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
{
    switch (eLabel) {
    case eLABEL_DATA_RECORD: return ReadNavRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eLABEL_RINEX_VERSION_TYPE: return InterpretVersionType(rsLine, ruStatus);
    case eLABEL_PGM_RUN_BY_DATE: return InterpretProgram(rsLine, ruStatus);
    case eLABEL_COMMENT: return InterpretComment(rsLine, ruStatus);
    case eLABEL_LEAP_SECONDS: return ReadLeapSeconds(rsLine, ruStatus, roInfo);
    case eLABEL_END_OF_HEADER: return eRNX_S_OK;
    case eLABEL_IONOSPHERIC_CORR: return InterpretIonoCorr(rsLine, ruStatus);
    case eLABEL_TIME_SYSTEM_CORR: return InterpretTimeSysCorr(rsLine, ruStatus);
    case eLABEL_UNKNOWN: return InterpretUnknown(rsLine);
    default: return eRNX_W_HEADER_LABEL_UNKNOWN;   // labels of the other file types
    }
}

eRNX_ERROR CRnxReaderNav::InterpretUnknown(const std::string& rsLine) const
{
    if (rsLine.empty())
        return eRNX_S_OK;
    return uSection == eRNX_SECTION_DATA ? eRNX_W_DATA_READ_ERROR : eRNX_W_HEADER_LABEL_UNKNOWN;
}

eRNX_ERROR CRnxReaderNav::InterpretVersionType(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = ParseFormatVersion(rsLine);
    if (oVersionType.fVersion == 0.0f)
        return eRNX_W_DATA_INVALID;
    ParseFileType(rsLine, oVersionType);
    if (oVersionType.uFileType == eRNX_FILETYPE_NONE)
        return eRNX_E_HEADER_DATA_MISSING;
    const bool bNoSystemType =
        oVersionType.uFileType == eRNX_FILETYPE_MET || oVersionType.uFileType == eRNX_FILETYPE_AUX;
    if (bNoSystemType != (oVersionType.uSatSystem == eRNX_SYS_NONE))
        return eRNX_E_HEADER_DATA_MISSING;
    if (IsDom())
        oNavFile.oVersionType = oVersionType;
    Deliver(ruStatus, [&](IRnxReaderOutputNav& roOut) { return roOut.OnVersionType(oVersionType); });
    const uint32_t uCode = RnxGetVersionCode(oVersionType);
    if (uCode < eRNX_VERSION_200 || uCode > eRNX_VERSION_304)
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    uVersionCode = uCode;
    uSatSystem = oVersionType.uSatSystem;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::InterpretProgram(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_PGMRUNBYDATE oProgram;
    const eRNX_ERROR eResult = ParsePgmRunByDate(rsLine, oProgram);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsDom())
        oNavFile.oProgram = oProgram;
    Deliver(ruStatus, [&](IRnxReaderOutputNav& roOut) { return roOut.OnProgram(oProgram); });
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::InterpretComment(const std::string& rsLine, uint32_t& ruStatus)
{
    if ((uOptions2 & eRNX_RO2_SKIP_COMMENTS) != 0)
        return eRNX_S_OK;
    std::string sText;
    GetField(rsLine, sText, 0, 60);
    if (IsDom())
        oNavFile.vComments.push_back(sText);
    Deliver(ruStatus, [&](IRnxReaderOutputNav& roOut) { return roOut.OnComment(sText); });
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::InterpretIonoCorr(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_IONOCORR oCorr;
    const eRNX_ERROR eResult = ParseIonosphericCorr(rsLine, oCorr);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsDom())
        oNavFile.vIonoCorr.push_back(oCorr);
    Deliver(ruStatus, [&](IRnxReaderOutputNav& roOut) { return roOut.OnIonoCorr(oCorr); });
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::InterpretTimeSysCorr(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_TIMESYSCORR oCorr;
    const eRNX_ERROR eResult = ParseTimeSystemCorr(rsLine, oCorr);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsDom())
        oNavFile.vTimeSysCorr.push_back(oCorr);
    Deliver(ruStatus, [&](IRnxReaderOutputNav& roOut) { return roOut.OnTimeSystemCorr(oCorr); });
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderNav::ReadLeapSeconds(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& /*roInfo*/)
{
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    const eRNX_ERROR eResult = ParseLeapSeconds(rsLine, oLeap);
    if (eResult != eRNX_S_OK)
        return eResult;
    // The values stand in the file's own system (G 1 GPS ... I 6 IRN; mixed 8, SBAS 7: same codes).
    oLeap.uTimeSystem = uSatSystem;
    if (IsDom())
        oNavFile.oLeapSeconds = oLeap;

    if (pOutput != nullptr && !IsSilent()) {
        ruStatus = eRNX_READ_CONTINUE;
        ruStatus = pOutput->OnLeapSecondsCurrent(oLeap.iCurrent);
        const bool bBeidou = oLeap.uLineTimeSystem == eRNX_TIME_BDT ||
                             (oLeap.uLineTimeSystem == eRNX_TIME_NONE && oLeap.uTimeSystem == eRNX_TIME_BDT);
        const bool bWeekGiven = oLeap.uWeek != 0xFFFF;
        const bool bDayGiven = oLeap.uDay != 0xFF;
        const bool bDayValid = bDayGiven && (bBeidou ? oLeap.uDay <= 6 : (oLeap.uDay >= 1 && oLeap.uDay <= 7));
        if (bWeekGiven && oLeap.uWeek >= 1 && bDayValid) {
            if (oLeap.iFuture < 1 || oLeap.iFuture > 999999)
                oLeap.iFuture = oLeap.iCurrent;
            ruStatus = eRNX_READ_CONTINUE;
            ruStatus = pOutput->OnLeapSeconds(oLeap);
        } else if (bWeekGiven || bDayGiven) {
            return eRNX_W_DATA_INVALID;
        }
        const bool bBdtOnly = oLeap.uTimeSystem == eRNX_TIME_BDT && oLeap.uLineTimeSystem == eRNX_TIME_BDT;
        if (oLeap.iCurrent < 1 || oLeap.iCurrent > 999999 || (bBdtOnly && oLeap.iCurrent >= 14))
            return eRNX_W_DATA_INVALID;
    }
    RNX_LEAPSECONDS oOwn = RnxLeapSecondsNotGiven();
    oOwn.uTimeSystem = 0;
    oOwn.iCurrent = oLeap.iCurrent;
    oLeapSeconds = oOwn;
    return eRNX_S_OK;
}
