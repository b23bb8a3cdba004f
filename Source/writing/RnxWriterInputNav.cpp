#include "RnxWriterInputNav.h"

#include "RnxPlatform.h"
#include "RnxTextFields.h"

namespace {

// Writer of a correction's type; 0 for a type outside the tables.
uint32_t IonoCorrSystem(uint32_t uType)
{
    // 0 can stand for "no writer" because slot 0 is the template and a correction belongs to a
    // real system.
    switch (uType) {
    case eRNX_IONO_GAL:
        return eRNX_SYS_GALILEO;
    case eRNX_IONO_GPSA:
    case eRNX_IONO_GPSB:
        return eRNX_SYS_GPS;
    case eRNX_IONO_BDSA:
    case eRNX_IONO_BDSB:
        return eRNX_SYS_BEIDOU;
    case eRNX_IONO_QZSA:
    case eRNX_IONO_QZSB:
        return eRNX_SYS_QZSS;
    case eRNX_IONO_IRNA:
    case eRNX_IONO_IRNB:
        return eRNX_SYS_IRNSS;
    default:
        return 0;
    }
}

// A correction between two systems goes to one of them, and not to GPS in the cases listed: GPGA
// and GAGP both go to Galileo, GLGP to GLONASS. As above, 0 means that the type is unknown.
uint32_t TimeSysCorrSystem(uint32_t uType)
{
    switch (uType) {
    case eRNX_TSC_GAUT:
    case eRNX_TSC_GPGA:
    case eRNX_TSC_GAGP:
        return eRNX_SYS_GALILEO;
    case eRNX_TSC_GPUT:
        return eRNX_SYS_GPS;
    case eRNX_TSC_SBUT:
        return eRNX_SYS_SBAS;
    case eRNX_TSC_GLUT:
    case eRNX_TSC_GLGP:
        return eRNX_SYS_GLONASS;
    case eRNX_TSC_BDUT:
        return eRNX_SYS_BEIDOU;
    case eRNX_TSC_QZGP:
    case eRNX_TSC_QZUT:
        return eRNX_SYS_QZSS;
    case eRNX_TSC_IRUT:
    case eRNX_TSC_IRGP:
        return eRNX_SYS_IRNSS;
    default:
        return 0;
    }
}

// Lets a loop over several writers go on after a failure and still return the first result that
// was not eRNX_S_OK. Warnings count too, so an early warning hides a later error from the caller.
void KeepFirstError(eRNX_ERROR& reResult, eRNX_ERROR eNext)
{
    if (reResult == eRNX_S_OK)
        reResult = eNext;
}

} // namespace

CRnxWriterInputNav::CRnxWriterInputNav(IRnxErrorListener* pListener, const uint32_t& ruSystemMask,
                                       uint32_t uVersion)
    : IRnxWriterInputNav(), CErrorHandler(), pErrorListener(pListener), uSystemMask(ruSystemMask),
      uVersionCode(uVersion)
{
    pListener2 = pListener;
    for (uint32_t b = 0; b < WriterCount; ++b) {
        if ((uSystemMask & (1u << b)) == 0)
            continue;
        apWriters[b] = new CRnxWriterNav(uVersionCode, b);
        apWriters[b]->SetListener(pErrorListener);
        ShareWrittenPaths(*apWriters[b]);
    }
}

CRnxWriterInputNav::~CRnxWriterInputNav()
{
    for (CRnxWriterNav*& rpWriter : apWriters) {
        if (rpWriter == nullptr)
            continue;
        // The pending line count of an open in-body record can only be written while the line
        // writer exists, so this comes before the delete. A failure does not stop the teardown.
        rpWriter->PatchEventRecordCount(rpWriter->pLineWriter);
        delete rpWriter;
        rpWriter = nullptr;
    }
}

void CRnxWriterInputNav::ShareWrittenPaths(CRnxWriterNav& roWriter)
{
    // Writers cloned from one template may name their files alike: one must not begin again a file
    // another has written.
    const CRnxWriterNav* pWriter = &roWriter;
    roWriter.fnWrittenByOther = [this, pWriter](const std::string& rsPath) {
        for (const CRnxWriterNav* pOther : apWriters)
            if (pOther != nullptr && pOther != pWriter && pOther->HasWrittenTo(rsPath))
                return true;
        return false;
    };
}

CRnxWriterNav* CRnxWriterInputNav::GetNavWriter(const uint32_t& ruSystem)
{
    if (ruSystem >= WriterCount)
        return nullptr;
    CRnxWriterNav* pTemplate = apWriters[0];
    if (apWriters[ruSystem] == nullptr && (uSystemMask & (1u << MixedIndex)) == 0 && pTemplate != nullptr) {
        CRnxWriterNav* pClone = new CRnxWriterNav(*pTemplate, ruSystem, uVersionCode);
        pClone->SetListener(pErrorListener);
        ShareWrittenPaths(*pClone);
        apWriters[ruSystem] = pClone;
        // The corrections and leap seconds of one system went to its own writer only: a mixed file
        // begun later holds them too.
        if (ruSystem == MixedIndex)
            for (uint32_t b = 1; b < MixedIndex; ++b) {
                const CRnxWriterNav* pSystem = apWriters[b];
                if (pSystem == nullptr)
                    continue;
                for (const RNX_IONOCORR& roCorrection : pSystem->oNavFile.vIonoCorr)
                    pClone->SetIonosphericCorr(roCorrection);
                for (const RNX_TIMESYSCORR& roCorrection : pSystem->oNavFile.vTimeSysCorr)
                    pClone->SetTimeSystemCorr(roCorrection);
                for (const auto& roLeap : pSystem->mLeapSeconds)
                    if (roLeap.first != 0)
                        pClone->SetLeapSeconds(roLeap.second);
            }
        // A file the host opened before any system writer existed belongs to the first one.
        if (ruSystem != 0 && pTemplate->HasOpenFile()) {
            bool bFirst = true;
            for (uint32_t b = 1; b < WriterCount; ++b)
                bFirst = bFirst && (b == ruSystem || apWriters[b] == nullptr);
            if (bFirst)
                pTemplate->MoveFileTo(*pClone);
        }
    }
    return apWriters[ruSystem];
}

template <class TOperation>
eRNX_ERROR CRnxWriterInputNav::ForRouted(uint32_t uSystem, TOperation&& rOperation)
{
    if (uSystem >= WriterCount)
        return eRNX_W_DATA_INVALID;
    GetNavWriter(uSystem);
    eRNX_ERROR eResult = eRNX_S_OK;
    bool bRouted = false;
    for (uint32_t b = 0; b < WriterCount; ++b)
        if (apWriters[b] != nullptr && (uSystem == 0 || b == MixedIndex || b == uSystem)) {
            bRouted = true;
            KeepFirstError(eResult, rOperation(*apWriters[b]));
        }
    // An item for a system that no writer of this input takes reaches no file.
    return bRouted ? eResult : eRNX_E_NONIMPL;
}

// Runs the operation on each existing writer, even after one has failed. Because the template is
// among them, clones made later carry the setting as well.
template <class TOperation>
eRNX_ERROR CRnxWriterInputNav::ForAll(TOperation&& rOperation)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    for (CRnxWriterNav* pWriter : apWriters)
        if (pWriter != nullptr)
            KeepFirstError(eResult, rOperation(*pWriter));
    return eResult;
}

template <class TOperation>
eRNX_ERROR CRnxWriterInputNav::ForSystemAndMixed(uint32_t uSystem, TOperation&& rOperation)
{
    GetNavWriter(uSystem);
    eRNX_ERROR eSystem = eRNX_S_OK;
    eRNX_ERROR eMixed = eRNX_S_OK;
    const bool bSystem = apWriters[uSystem] != nullptr;
    const bool bMixed = apWriters[MixedIndex] != nullptr && uSystem != MixedIndex;
    // An item of a system that neither a file of its own nor a mixed file takes is written nowhere.
    if (!bSystem && !bMixed)
        return eRNX_E_NONIMPL;
    if (bSystem)
        eSystem = rOperation(*apWriters[uSystem], uSystem);
    if (bMixed)
        eMixed = rOperation(*apWriters[MixedIndex], MixedIndex);
    // A writer whose version is too old for the item does not make a refusal of what another
    // writer took.
    if (bSystem && bMixed) {
        if (eSystem == eRNX_E_NOT_SUPPORTED_BY_VERSION && eMixed == eRNX_S_OK)
            return eMixed;
        if (eMixed == eRNX_E_NOT_SUPPORTED_BY_VERSION && eSystem == eRNX_S_OK)
            return eSystem;
    }
    return eSystem != eRNX_S_OK ? eSystem : eMixed;
}

template <class TOperation>
eRNX_ERROR CRnxWriterInputNav::ForMessage(uint32_t uSystem, TOperation&& rOperation)
{
    GetNavWriter(uSystem);
    CRnxWriterNav* pSystem = apWriters[uSystem];
    CRnxWriterNav* pMixed = uSystem != MixedIndex ? apWriters[MixedIndex] : nullptr;
    // A message one of its two files refuses for its values goes in neither: a refused call
    // writes nothing.
    if (pSystem != nullptr && pMixed != nullptr) {
        pSystem->bCheckOnly = pMixed->bCheckOnly = true;
        const eRNX_ERROR eSystem = rOperation(*pSystem, uSystem);
        const eRNX_ERROR eMixed = rOperation(*pMixed, MixedIndex);
        pSystem->bCheckOnly = pMixed->bCheckOnly = false;
        for (const eRNX_ERROR e : {eSystem, eMixed})
            if (e != eRNX_S_OK && e != eRNX_E_NOT_SUPPORTED_BY_VERSION)
                return e;
    }
    return ForSystemAndMixed(uSystem, rOperation);
}

// ---------------------------------------------------------------------------------------------
// Common settings

void CRnxWriterInputNav::Release()
{
    // The object must have been created with new, and the host's pointer is invalid after this
    // call.
    delete this;
}

void CRnxWriterInputNav::GetOptions(uint32_t& ruOptions)
{
    // This is the answer when no writer exists. Otherwise the first filled slot speaks for all, as
    // SetOptions gives them the same value.
    ruOptions = 0;
    for (CRnxWriterNav* pWriter : apWriters) {
        if (pWriter != nullptr) {
            pWriter->GetOptions(ruOptions);
            return;
        }
    }
}

void CRnxWriterInputNav::SetOptions(const uint32_t& ruOptions)
{
    ForAll([&](CRnxWriterNav& roWriter) {
        roWriter.SetOptions(ruOptions);
        return eRNX_S_OK;
    });
}

void CRnxWriterInputNav::SetOutputMode(const uint32_t& ruOutputMode)
{
    ForAll([&](CRnxWriterNav& roWriter) {
        roWriter.SetOutputMode(ruOutputMode);
        return eRNX_S_OK;
    });
}

void CRnxWriterInputNav::SetSuppressedLabels(const uint64_t& ruLabelMask)
{
    ForAll([&](CRnxWriterNav& roWriter) {
        roWriter.SetSuppressedLabels(ruLabelMask);
        return eRNX_S_OK;
    });
}

void CRnxWriterInputNav::ExcludeSystems(const uint32_t& ruSystemMask)
{
    ForAll([&](CRnxWriterNav& roWriter) {
        // Bit n excludes system n, so a mask of 6 (bits 1 and 2) adds keys for systems 1 and 2.
        // Bit 0 is ignored, as a key with system 0 would match every system.
        for (uint32_t uSystem = 1; uSystem <= eRNX_SYS_MIXED; ++uSystem) {
            if ((ruSystemMask & (1u << uSystem)) == 0)
                continue;
            RNX_OBSKEY oKey;
            oKey.iSystem = static_cast<int32_t>(uSystem);
            roWriter.setExclusions.insert(oKey);
            roWriter.bExclusionsChanged = true;
        }
        return eRNX_S_OK;
    });
}

void CRnxWriterInputNav::AddExclusion(const RNX_OBSKEY& roKey)
{
    ForAll([&](CRnxWriterNav& roWriter) {
        roWriter.setExclusions.insert(roKey);
        roWriter.bExclusionsChanged = true;
        return eRNX_S_OK;
    });
}

void CRnxWriterInputNav::SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes)
{
    ForAll([&](CRnxWriterNav& roWriter) {
        roWriter.SetFilePeriod(uPeriod, ruMinutes);
        return eRNX_S_OK;
    });
}

void CRnxWriterInputNav::SetStationId(const std::string& rsStationId, const uint32_t& ruSystem)
{
    // The routing result is dropped: a system number out of range changes nothing and the host is
    // not told.
    ForRouted(ruSystem, [&](CRnxWriterNav& roWriter) {
        roWriter.StoreStationId(rsStationId);
        return eRNX_S_OK;
    });
}

eRNX_ERROR CRnxWriterInputNav::SetOutputDirectory(const std::string& rsDirectory, const uint32_t& ruSystem)
{
    if (ruSystem >= WriterCount)
        return eRNX_W_DATA_INVALID;
    const std::string sPath = RnxTrimmed(rsDirectory);
    // An empty directory is the current one: nothing to create.
    bool bGood = sPath.size() < CRnxWriterBase::MaxDirectoryLength;
    if (bGood && !sPath.empty())
        bGood = RnxMakeDirectory(sPath) == 0;
    if (!bGood) {
        sName = sPath;
        ReportError(eRNX_E_FILE_WRITE_ERROR, sPath);
    }
    // Stored also when it could not be made: the files then fail there, and none is written where
    // the host did not ask.
    ForRouted(ruSystem, [&](CRnxWriterNav& roWriter) {
        roWriter.sOutputDirectory = sPath;
        return eRNX_S_OK;
    });
    return bGood ? eRNX_S_OK : eRNX_E_FILE_WRITE_ERROR;
}

void CRnxWriterInputNav::SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                         const uint16_t& ruCounter, const uint32_t& ruSystem)
{
    // System 0 means just the template here, not every writer as in the routed setters. A writer
    // missing from its slot may be created by this call.
    CRnxWriterNav* pWriter = GetNavWriter(ruSystem);
    if (pWriter == nullptr)
        return;
    pWriter->StoreFileNameInfo(rsBaseName, rsExtension, ruCounter);
    pWriter->bNamingShared = false;
}

eRNX_ERROR CRnxWriterInputNav::SetFirstEpoch(const RNX_DATETIME& roFirstEpoch)
{
    // The qualified name selects the implementation in the shared base class.
    return ForAll([&](CRnxWriterNav& roWriter) { return roWriter.CRnxWriterBase::SetFirstEpoch(roFirstEpoch); });
}

eRNX_ERROR CRnxWriterInputNav::SetLastEpoch(const RNX_DATETIME& roLastEpoch)
{
    return ForAll([&](CRnxWriterNav& roWriter) { return roWriter.CRnxWriterBase::SetLastEpoch(roLastEpoch); });
}

eRNX_ERROR CRnxWriterInputNav::SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch)
{
    return ForAll([&](CRnxWriterNav& roWriter) { return roWriter.StoreEpochRange(roFirstEpoch, roLastEpoch); });
}

// ---------------------------------------------------------------------------------------------
// Files

eRNX_ERROR CRnxWriterInputNav::Flush()
{
    return ForAll([](CRnxWriterNav& roWriter) { return roWriter.Flush(); });
}

eRNX_ERROR CRnxWriterInputNav::OpenFile(const std::string& rsFileName)
{
    // Every file is closed first, so that what its stream held is on disk before a path is chosen.
    eRNX_ERROR eResult = ForAll([](CRnxWriterNav& roWriter) { return roWriter.CloseFile(); });
    // One path, one writer: the mixed writer, else the first system writer, else the template. A
    // path that one of them has written goes on with that one; another would begin it again.
    const uint32_t auOrder[] = {MixedIndex, 1, 2, 3, 4, 5, 6, 7, 0};
    CRnxWriterNav* pOwner = nullptr;
    const std::string sName = RnxTrimmed(rsFileName);
    for (uint32_t b : auOrder) {
        CRnxWriterNav* pWriter = apWriters[b];
        if (pWriter != nullptr && !sName.empty() && pWriter->HasWrittenTo(pWriter->BuildOutputPath(sName))) {
            pOwner = pWriter;
            break;
        }
    }
    std::string sPath;
    for (uint32_t b : auOrder)
        if (pOwner == nullptr && apWriters[b] != nullptr) {
            pOwner = apWriters[b];
            // A path another writer has written (its directory has changed since) goes on with
            // that writer: this one would begin it again and lose what it holds.
            const std::string sOwnPath = sName.empty() ? std::string() : pOwner->BuildOutputPath(sName);
            for (uint32_t c : auOrder)
                if (!sOwnPath.empty() && apWriters[c] != nullptr && apWriters[c]->HasWrittenTo(sOwnPath)) {
                    pOwner = apWriters[c];
                    sPath = sOwnPath;
                    break;
                }
        }
    if (pOwner == nullptr)
        return eResult;
    const eRNX_ERROR eOpen = sPath.empty() ? pOwner->OpenFile(rsFileName) : pOwner->OpenFile(rsFileName, sPath);
    KeepFirstError(eResult, eOpen);
    // A path opened is the owner's now: a writer that created it before and left it empty, whose
    // name another writer then began, has no part in what it holds. (An empty name opens none.)
    if (eOpen == eRNX_S_OK && !sName.empty())
        for (CRnxWriterNav* pOther : apWriters)
            if (pOther != nullptr && pOther != pOwner)
                pOther->setPathsCreated.erase(pOwner->oErrorInfo.sFileName);
    return eResult;
}

// ---------------------------------------------------------------------------------------------
// Header items

eRNX_ERROR CRnxWriterInputNav::SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)
{
    const uint32_t uSystem = roVersionType.uSatSystem;
    // A system this input writes no file of, nor a mixed one: no file would name the version.
    if (uSystem != 0 && uSystem < WriterCount && GetNavWriter(uSystem) == nullptr &&
        apWriters[MixedIndex] == nullptr)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // A version in which one of its files would lose a correction is taken by none of them.
    if (uSystem < WriterCount &&
        ForRouted(uSystem, [&](CRnxWriterNav& roWriter) { return roWriter.CheckCorrectionsIn(roVersionType.fVersion); }) ==
            eRNX_E_NOT_SUPPORTED_BY_VERSION)
        return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    // A mixed writer the template makes later takes the template's version and the corrections of
    // every system writer: a version of the template in which one of them would have no line is
    // refused as well.
    CRnxWriterNav* pTemplate = apWriters[0];
    RNX_RINEXVERSIONTYPE oVersionOnly = roVersionType;
    oVersionOnly.uSatSystem = 0;
    if (pTemplate != nullptr && apWriters[MixedIndex] == nullptr && (uSystemMask & (1u << MixedIndex)) == 0 &&
        uSystem < WriterCount) {
        RNX_RINEXVERSIONTYPE oOwn;
        uint32_t uOwnSystem = 0;
        if (pTemplate->OwnVersionType(oVersionOnly, oOwn, uOwnSystem) == eRNX_S_OK)
            for (uint32_t b = 1; b < MixedIndex; ++b)
                if (apWriters[b] != nullptr && apWriters[b]->CheckCorrectionsIn(oOwn.fVersion) != eRNX_S_OK)
                    return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    }
    // The template takes the version of a record that names one system too, without the system, so
    // that the files of the systems cloned from it later name the version the host set; a version of
    // that system alone (Galileo 2.12) it leaves to that system's writer.
    if (pTemplate != nullptr && uSystem != 0 && uSystem < WriterCount)
        pTemplate->SetRinexVersionType(oVersionOnly);
    return ForRouted(uSystem, [&](CRnxWriterNav& roWriter) { return roWriter.SetRinexVersionType(roVersionType); });
}

eRNX_ERROR CRnxWriterInputNav::SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)
{
    return ForAll([&](CRnxWriterNav& roWriter) { return roWriter.SetPgmRunByDate(roProgram); });
}

eRNX_ERROR CRnxWriterInputNav::AddComment(const std::string& rsComment, const uint32_t& ruSystem)
{
    return ForRouted(ruSystem, [&](CRnxWriterNav& roWriter) { return roWriter.AddComment(rsComment); });
}

eRNX_ERROR CRnxWriterInputNav::SetIonosphericCorr(const RNX_IONOCORR& roCorrection)
{
    const uint32_t uSystem = IonoCorrSystem(roCorrection.uType);
    if (uSystem == 0)
        return eRNX_E_NONIMPL;
    // Checked in every file first: a correction one of them refuses is kept by none.
    const eRNX_ERROR eCheck = ForSystemAndMixed(uSystem, [&](CRnxWriterNav& roWriter, uint32_t) {
        std::string sLine;
        return roWriter.CheckIonosphericCorr(roCorrection, sLine);
    });
    if (eCheck != eRNX_S_OK)
        return eCheck;
    return ForSystemAndMixed(uSystem, [&](CRnxWriterNav& roWriter, uint32_t) {
        return roWriter.SetIonosphericCorr(roCorrection);
    });
}

eRNX_ERROR CRnxWriterInputNav::SetTimeSystemCorr(const RNX_TIMESYSCORR& roCorrection)
{
    const uint32_t uSystem = TimeSysCorrSystem(roCorrection.uType);
    if (uSystem == 0)
        return eRNX_E_NONIMPL;
    // GLUT and GLGP keep the host's reference time and week, which the reader takes back.
    const eRNX_ERROR eCheck = ForSystemAndMixed(uSystem, [&](CRnxWriterNav& roWriter, uint32_t) {
        std::string sLine;
        return roWriter.WriteTimeSystemCorr(sLine, roCorrection);
    });
    if (eCheck != eRNX_S_OK)
        return eCheck;
    return ForSystemAndMixed(uSystem, [&](CRnxWriterNav& roWriter, uint32_t) {
        return roWriter.SetTimeSystemCorr(roCorrection);
    });
}

eRNX_ERROR CRnxWriterInputNav::SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds)
{
    // Checked in every file first, a record the template takes also in the BeiDou file it may still
    // begin (there the count moves by 14 s): a record one of them refuses is kept by none.
    const eRNX_ERROR eCheck = ForRouted(roLeapSeconds.uTimeSystem, [&](CRnxWriterNav& roWriter) {
        std::string sLine;
        eRNX_ERROR eResult = roWriter.WriteLeapSeconds(sLine, roLeapSeconds, roWriter.uFileSystem);
        const bool bClones = apWriters[0] != nullptr && (uSystemMask & (1u << MixedIndex)) == 0;
        if (eResult == eRNX_S_OK && &roWriter == apWriters[0] && apWriters[eRNX_SYS_BEIDOU] == nullptr && bClones)
            eResult = roWriter.WriteLeapSeconds(sLine, roLeapSeconds, eRNX_SYS_BEIDOU);
        // A mixed file begun later takes a system writer's record too.
        if (eResult == eRNX_S_OK && roLeapSeconds.uTimeSystem != 0 && &roWriter != apWriters[0] &&
            &roWriter != apWriters[MixedIndex] && apWriters[MixedIndex] == nullptr && bClones)
            eResult = roWriter.WriteLeapSeconds(sLine, roLeapSeconds, eRNX_SYS_MIXED);
        return eResult;
    });
    if (eCheck != eRNX_S_OK)
        return eCheck;
    return ForRouted(roLeapSeconds.uTimeSystem,
                     [&](CRnxWriterNav& roWriter) { return roWriter.SetLeapSeconds(roLeapSeconds); });
}

eRNX_ERROR CRnxWriterInputNav::SetLeapSecondsValue(const uint32_t& ruLeapSeconds, const uint32_t& ruSystem)
{
    // Starts with all fields marked as not given, so that only the current count is supplied.
    // uTimeSystem then picks the writers in SetLeapSeconds, 0 meaning all of them.
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    oLeap.uTimeSystem = ruSystem;
    oLeap.uLineTimeSystem = 0;
    // A count beyond the line's six digits is refused by the formatter.
    oLeap.iCurrent = ruLeapSeconds <= 999999u ? static_cast<int32_t>(ruLeapSeconds) : -1;
    return SetLeapSeconds(oLeap);
}

// ---------------------------------------------------------------------------------------------
// Messages

eRNX_ERROR CRnxWriterInputNav::WriteGpsEphemeris(const RNX_GPSEPHEMERIS& roRecord)
{
    return ForMessage(eRNX_SYS_GPS, [&](CRnxWriterNav& roWriter, uint32_t uSystem) {
        return roWriter.WriteGpsEphemeris(roRecord, uSystem);
    });
}

eRNX_ERROR CRnxWriterInputNav::WriteGlonassEphemeris(const RNX_GLOEPHEMERIS& roRecord)
{
    return ForMessage(eRNX_SYS_GLONASS, [&](CRnxWriterNav& roWriter, uint32_t uSystem) {
        return roWriter.WriteGlonassEphemeris(roRecord, uSystem);
    });
}

eRNX_ERROR CRnxWriterInputNav::WriteGalileoEphemeris(const RNX_GALEPHEMERIS& roRecord)
{
    return ForMessage(eRNX_SYS_GALILEO, [&](CRnxWriterNav& roWriter, uint32_t uSystem) {
        return roWriter.WriteGalileoEphemeris(roRecord, uSystem);
    });
}

eRNX_ERROR CRnxWriterInputNav::WriteBeidouEphemeris(const RNX_BDSEPHEMERIS& roRecord)
{
    return ForMessage(eRNX_SYS_BEIDOU, [&](CRnxWriterNav& roWriter, uint32_t uSystem) {
        return roWriter.WriteBeidouEphemeris(roRecord, uSystem);
    });
}

eRNX_ERROR CRnxWriterInputNav::WriteQzssEphemeris(const RNX_GPSEPHEMERIS& roRecord)
{
    return ForMessage(eRNX_SYS_QZSS, [&](CRnxWriterNav& roWriter, uint32_t uSystem) {
        return roWriter.WriteQzssEphemeris(roRecord, uSystem);
    });
}

eRNX_ERROR CRnxWriterInputNav::WriteIrnssEphemeris(const RNX_IRNEPHEMERIS& roRecord)
{
    return ForMessage(eRNX_SYS_IRNSS, [&](CRnxWriterNav& roWriter, uint32_t uSystem) {
        return roWriter.WriteIrnssEphemeris(roRecord, uSystem);
    });
}

eRNX_ERROR CRnxWriterInputNav::WriteSbasEphemeris(const void* pRecord)
{
    // No file takes an SBAS message, also when the input has no writer at all.
    (void)pRecord;
    return eRNX_E_NONIMPL;
}
