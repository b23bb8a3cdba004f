// Findings of the fuzz targets (fuzz/), each as the smallest host program that shows it. The
// fuzzer's own input for each is kept in tests/data/fuzz/ (run it with the target named in its
// file name to see the original report).
// This file: the meteorological and auxiliary writers (and the checks they share with the others).

#include <gtest/gtest.h>

#include "fuzz_regression_support.h"

namespace {

// A meteorological or auxiliary writer input with one observation type, given the version type,
// then one record; what the file reads back as.
template <class THost>
TypedReadBack WriteMetAux(const RNX_RINEXVERSIONTYPE& roVersionType, eRNX_ERROR& reVersionResult)
{
    THost oHost(FreshDir());
    oHost.pInput->SetObsTypes({1});
    reVersionResult = oHost.pInput->SetRinexVersionType(roVersionType);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 27, 12, 0, 0.0);
    oRecord.vValues.emplace_back(1u, 25.5);
    EXPECT_EQ(oHost.pInput->WriteRecord(oRecord), eRNX_S_OK);
    oHost.Release();
    return ReadTyped(oHost.sDir);
}

} // namespace

// A version type the writer refuses (system code 9) was kept all the same, and the header was
// assembled without its RINEX VERSION / TYPE line. Fuzz input: tests/data/fuzz/write_met-refused-version.bin
TEST(FuzzRegressions, MetRefusedVersionTypeKeepsTheVersionLine)
{
    eRNX_ERROR eVersion = eRNX_S_OK;
    const TypedReadBack oRead =
        WriteMetAux<CMetHost>(VersionType(3.03f, eRNX_FILETYPE_MET, 9), eVersion);
    EXPECT_NE(eVersion, eRNX_S_OK);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_MET);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// A version type with a system (J) gave "AUXILIARY DATA      J: QZSS", which is not identified:
// these files name no system. Fuzz input: tests/data/fuzz/write_aux-version-system.bin
TEST(FuzzRegressions, MetAuxVersionTypeWithASystemIsRefused)
{
    eRNX_ERROR eVersion = eRNX_S_OK;
    TypedReadBack oRead = WriteMetAux<CAuxHost>(VersionType(3.03f, eRNX_FILETYPE_AUX, eRNX_SYS_QZSS), eVersion);
    EXPECT_EQ(eVersion, eRNX_W_HEADER_DATA_UNKNOWN);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_AUX);
    EXPECT_EQ(oRead.uRecords, 1u);
    oRead = WriteMetAux<CMetHost>(VersionType(3.03f, eRNX_FILETYPE_MET, eRNX_SYS_GPS), eVersion);
    EXPECT_EQ(eVersion, eRNX_W_HEADER_DATA_UNKNOWN);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_MET);
}

// A version type given after the header was written over the version line in place (3.01 became
// 3.02), but the records already written kept the old version's layout (two-digit years), which
// the new version does not read. A version of another record layout is now refused while the file
// holds records; one of the same layout is still written over the line.
// Fuzz input: tests/data/fuzz/write_met-version-after-header.bin
TEST(FuzzRegressions, MetAuxVersionAfterTheHeaderKeepsTheRecordLayout)
{
    const std::string sDir = FreshDir();
    CMetHost oHost(sDir);
    IRnxWriterInputMet* pInput = oHost.pInput;
    pInput->SetObsTypes({eRNX_MET_WS});
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 0, 58, 0.25);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_WS), 2712.5);
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    EXPECT_EQ(pInput->SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_MET, 0)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetRinexVersionType(VersionType(3.00f, eRNX_FILETYPE_MET, 0)), eRNX_S_OK);
    oRecord.oEpoch.uMinute = 59;
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_MET);
    EXPECT_EQ(oRead.uRecords, 2u);
    const std::string sText = ReadFile(OnlyFileIn(sDir));
    EXPECT_EQ(sText.substr(0, 9), "     3.00");
    EXPECT_NE(sText.find("\r\n 24  3 28  0 58  0 2712.5\r\n 24  3 28  0 59  0 2712.5\r\n"), std::string::npos);
}

// A version written over the line of a header without records changed the record layout but not
// the stored line; when the next file's header could not take the host's version (2.20 is not a
// meteorological version), it was headed 3.01 over records laid out for 3.02.
// Fuzz input: tests/data/fuzz/write_met-version-after-rewrite.bin
TEST(FuzzRegressions, MetVersionRewrittenInPlaceHeadsTheNextFileToo)
{
    const std::string sDir = FreshDir();
    CMetHost oHost(sDir);
    IRnxWriterInputMet* pInput = oHost.pInput;
    pInput->SetObsTypes({eRNX_MET_PR});
    EXPECT_EQ(pInput->WriteHeader(MakeEpoch(eRNX_TIME_GPS, 2024, 10, 18, 0, 0, 0.0)), eRNX_S_OK);
    EXPECT_EQ(pInput->SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_MET, 0)), eRNX_S_OK);
    RNX_METAUXHEADER oHeader;
    oHeader.oVersionType = VersionType(2.20f, eRNX_FILETYPE_MET, 0);
    oHeader.vObsTypes = {eRNX_MET_PR};
    EXPECT_EQ(pInput->SetHeader(oHeader), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    oHeader.oVersionType = RNX_RINEXVERSIONTYPE();
    EXPECT_EQ(pInput->SetHeader(oHeader), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 10, 18, 3, 1, 13.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_MET);
    EXPECT_EQ(oRead.uRecords, 1u);
    EXPECT_EQ(oRead.vFiles.size(), 2u);
}

// An observation-type list with code 0 (no type) is taken, and its blank column in
// # / TYPES OF OBSERV makes the reader count one type less than every record holds.
// Fuzz input: tests/data/fuzz/write_met-type-code-zero.bin
TEST(FuzzRegressions, MetAuxTypeCodeZeroIsRefused)
{
    const std::string sDir = FreshDir();
    CMetHost oHost(sDir);
    IRnxWriterInputMet* pInput = oHost.pInput;
    EXPECT_EQ(pInput->SetObsTypes({eRNX_MET_PR, 0, eRNX_MET_TD}), eRNX_W_DATA_INVALID);
    RNX_METAUXHEADER oHeader;
    oHeader.vObsTypes = {eRNX_MET_PR, 0, eRNX_MET_TD};
    EXPECT_EQ(pInput->SetHeader(oHeader), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetObsTypes({eRNX_MET_PR, eRNX_MET_TD}), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 3, 0, 17.0);
    oRecord.vValues = {{uint32_t(eRNX_MET_PR), 1013.2}, {uint32_t(eRNX_MET_TD), 10.5}};
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_MET);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// With eRNX_WO_NO_AUTO_HEADER switched off after records written without a header, the next record
// wrote the header from the start of the file, over those records. The file goes on without a
// header instead. Fuzz input: tests/data/fuzz/write_met-no-auto-header-later.bin
TEST(FuzzRegressions, MetAuxNoAutoHeaderBetweenRecordsKeepsTheRecords)
{
    const std::string sDir = FreshDir();
    CMetHost oHost(sDir);
    IRnxWriterInputMet* pInput = oHost.pInput;
    pInput->SetOptions(eRNX_WO_NO_AUTO_HEADER);
    pInput->SetObsTypes({eRNX_MET_PR});
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 8, 4, 4.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    pInput->SetOptions(0);
    oRecord.oEpoch.uMinute = 5;
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(ReadFile(OnlyFileIn(sDir)), " 24  3 28  8  4  4 1013.2\r\n 24  3 28  8  5  4 1013.2\r\n");
}

// A meteorological file of types without sensors has no SENSOR MOD/TYPE/ACC line, which the writer
// reports (102) while writing the header, and the reader reports missing too. The host was told: the
// read-back expects exactly that report. The default SENSOR POS XYZ/H (PR, height not known) reads
// back as written. Fuzz inputs: tests/data/fuzz/write_met-no-sensor-line.bin,
// tests/data/fuzz/write_met-version-after-header.bin
TEST(FuzzRegressions, MetLabelTheWriterReportedMissingIsTheOnlyReportOfTheReadBack)
{
    CMetHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    EXPECT_EQ(oHost.In().SetObsTypes({eRNX_MET_WS}), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 0, 58, 0.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_WS), 2712.5);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_EQ(oHost.Count(eRNX_W_HEADER_DATA_MISSING, eLABEL_SENSOR_MOD_TYPE_ACC), 1u);

    // Not told, not expected.
    EXPECT_FALSE(readback::CompareMet(sPath, oHost.oExpected));
    RNX_SENSORPOS oDefault;
    oDefault.uCoordKind = 1;
    oDefault.dH = std::numeric_limits<double>::quiet_NaN();
    oDefault.uObsType = eRNX_MET_PR;
    oHost.oExpected.SetSensorPosition(oDefault);
    oHost.ExpectReadBackEqual(sPath);
}

// Records given while no observation types were declared returned 5 but left files holding only a
// header. They are refused (5, reported with # / TYPES OF OBSERV) and nothing is written.
// Fuzz input: tests/data/fuzz/write_met-no-types-record-lost.bin
TEST(FuzzRegressions, MetRecordWithoutTypesWritesNothing)
{
    const std::string sDir = FreshDir();
    {
        CMetHost oHost(sDir);
        ASSERT_TRUE(oHost.bMade);
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 1, 58, 0.0);
        oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
        EXPECT_EQ(oHost.pInput->WriteRecord(oRecord), eRNX_E_HEADER_DATA_MISSING);
        oRecord.oEpoch.uDay = 29;
        EXPECT_EQ(oHost.pInput->WriteRecord(oRecord), eRNX_E_HEADER_DATA_MISSING);
        oHost.ReleaseInput();
        EXPECT_EQ(oHost.Count(eRNX_E_HEADER_DATA_MISSING, eLABEL_NR_TYPES_OF_OBSERV), 2u);
        EXPECT_EQ(FilesIn(sDir), 0u);
    }
    // With types the same record is written and reads back equal.
    CMetHost oHost(sDir);
    ASSERT_TRUE(oHost.bMade);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 1, 58, 0.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_E_HEADER_DATA_MISSING);
    EXPECT_EQ(oHost.In().SetObsTypes({eRNX_MET_PR}), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
}

// With eRNX_WO_NO_AUTO_HEADER set after the header was written, records were formatted with the types
// the host set since (TT), under a header declaring others (TN): the reader refused them (106). A file
// whose header is written keeps its columns. Fuzz input: tests/data/fuzz/write_aux-no-auto-header-after-header.bin
TEST(FuzzRegressions, AuxFileWithAHeaderKeepsItsColumnsWithoutAutoHeader)
{
    CAuxHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    EXPECT_EQ(oHost.In().SetObsTypes({eRNX_AUX_TN}), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 7, 1, 2.25);
    oRecord.vValues.emplace_back(uint32_t(eRNX_AUX_TN), 5632.6);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    // Later settings of the host: they do not change the file begun.
    EXPECT_EQ(oHost.pInput->SetObsTypes({eRNX_AUX_TT}), eRNX_S_OK);
    oHost.pInput->SetOptions(eRNX_WO_NO_AUTO_HEADER);
    oRecord.oEpoch.uHour = 9;
    oRecord.vValues.assign(1, {uint32_t(eRNX_AUX_TN), 699.741});
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    oRecord.oEpoch.uMinute = 2;
    oRecord.vValues.assign(1, {uint32_t(eRNX_AUX_TT), 699.741});
    EXPECT_NE(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
}

// Texts with control characters (program, run by, comments, marker, sensor and receiver texts) were
// accepted and written with blanks in their place, so they came back other texts. The navigation,
// meteorological, auxiliary and SBAS writers refuse them (106); a line break in a comment stays one.
// Fuzz inputs: tests/data/fuzz/write_met-control-character-program.bin,
// tests/data/fuzz/write_sbas-control-character-comment.bin, tests/data/fuzz/copy_aux-control-character-marker.bin
TEST(FuzzRegressions, MetNavSbasTextWithAControlCharacterIsRefused)
{
    const std::string sDir = FreshDir();
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "KvoTest\x16";
    oProgram.sRunBy = "Tester";
    {
        CMetHost oHost(sDir);
        ASSERT_TRUE(oHost.bMade);
        EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().SetMarkerName("\xff\xff\x03"), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().SetMarkerNumber("12\t34"), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().AddComment("TEN TYPES\x01"), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().SetSensor({"MODEL\x7f", "TYPE", 0.1, eRNX_MET_PR}), eRNX_W_DATA_INVALID);
        RNX_METAUXHEADER oHeader;
        oHeader.vComments.push_back("A\x02");
        EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().AddComment("TWO\r\nLINES"), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetMarkerName("\xff\xff"), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetObsTypes({eRNX_MET_PR}), eRNX_S_OK);
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 1, 58, 0.0);
        oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
        EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        oHost.ExpectReadBackEqual(sPath);
    }
    {
        CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
        ASSERT_TRUE(oHost.bMade);
        EXPECT_EQ(oHost.pInput->SetPgmRunByDate(oProgram), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.pInput->AddComment("BELL\x07", 0), eRNX_W_DATA_INVALID);
        oHost.ReleaseInput();
    }
    CReportingWriter oWriter;
    IRnxWriterInputSbas* pInput = nullptr;
    ASSERT_TRUE(oWriter.pWriter->CreateInputSbas(pInput));
    EXPECT_EQ(pInput->SetPgmRunByDate(oProgram), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->AddComment("\x10\x1d"), eRNX_W_DATA_INVALID);
    RNX_RECINDEXTYPEVERS oReceiver;
    oReceiver.uReceiverIndex = 2;
    oReceiver.sReceiverType = std::string("SEPT\0POLARX5", 12);
    EXPECT_EQ(pInput->SetRecIndexTypeVers(oReceiver), eRNX_W_DATA_INVALID);
    pInput->Release();
}

// Record seconds half a unit off the field were written as the C runtime rounds their binary value
// (15.005 as 15.00), while a host and the comparison round half up (15.01). The writer rounds half
// up to the field's unit before writing, and carries 60 into the minute.
// Fuzz input: tests/data/fuzz/write_aux-seconds-rounded-half-up.bin
TEST(FuzzRegressions, MetAuxRecordSecondsRoundHalfUpToTheirField)
{
    const struct {
        uint32_t uFileType;
        double dSeconds;
        const char* pText;   // the epoch's time of day as the record writes it
    } aCases[] = {
        {eRNX_FILETYPE_AUX, 15.005, " 23 58 15.01"},
        {eRNX_FILETYPE_AUX, 48.745, " 23 58 48.75"},
        {eRNX_FILETYPE_AUX, 59.995, " 23 59  0.00"},
        {eRNX_FILETYPE_MET, 30.5, " 23 58 31"},
        {eRNX_FILETYPE_MET, 59.5, " 23 59  0"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pText);
        const std::string sDir = FreshDir();
        CReportingWriter oWriter;
        readback::CExpectedMetAux oExpected(c.uFileType);
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 27, 23, 58, c.dSeconds);
        if (c.uFileType == eRNX_FILETYPE_AUX) {
            IRnxWriterInputAux* pInput = nullptr;
            ASSERT_TRUE(oWriter.pWriter->CreateInputAux(pInput));
            pInput->SetOutputDirectory(sDir);
            readback::CRecordingInputAux oRecording(*pInput, oExpected);
            EXPECT_EQ(oRecording.SetObsTypes({eRNX_AUX_TN}), eRNX_S_OK);
            oRecord.vValues.emplace_back(uint32_t(eRNX_AUX_TN), 2147.1);
            EXPECT_EQ(oRecording.WriteRecord(oRecord), eRNX_S_OK);
            pInput->Release();
        } else {
            IRnxWriterInputMet* pInput = nullptr;
            ASSERT_TRUE(oWriter.pWriter->CreateInputMet(pInput));
            pInput->SetOutputDirectory(sDir);
            readback::CRecordingInputMet oRecording(*pInput, oExpected);
            EXPECT_EQ(oRecording.SetObsTypes({eRNX_MET_PR}), eRNX_S_OK);
            oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
            EXPECT_EQ(oRecording.WriteRecord(oRecord), eRNX_S_OK);
            pInput->Release();
        }
        const std::string sPath = OnlyFileIn(sDir);
        oExpected.ExpectReportedMissing(oWriter.oReports, sPath);
        const readback::Result oResult = c.uFileType == eRNX_FILETYPE_AUX ? readback::CompareAux(sPath, oExpected)
                                                                          : readback::CompareMet(sPath, oExpected);
        EXPECT_TRUE(oResult) << oResult.sDifference;
        const std::string sText = sbastest::ReadText(sPath);
        EXPECT_NE(sText.find(std::string(c.pText) + (c.uFileType == eRNX_FILETYPE_AUX ? "2147.1" : "")),
                  std::string::npos)
            << sText.substr(sText.find("END OF HEADER"));
    }
}

// A version number of minus infinity, as a reader gives it for a version field "-inf11", passed the
// writer's check as 2.00 and was written as a blank field: the file was not identified (5). Versions
// that are no number are refused (3) and the writer keeps its own.
// Fuzz input: tests/data/fuzz/copy_met-infinite-version.bin
TEST(FuzzRegressions, VersionNumberThatIsNoNumberIsRefused)
{
    CMetHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    for (const float fVersion : {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()}) {
        const RNX_RINEXVERSIONTYPE oVersion = VersionType(fVersion, eRNX_FILETYPE_MET, 0);
        EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    }
    EXPECT_EQ(oHost.In().SetObsTypes({eRNX_MET_PR}), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2015, 1, 1, 0, 0, 0.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1018.6);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    RNX_RINEXVERSIONTYPE2 oType;
    EXPECT_EQ(IdentifyFile(sPath, oType), eRNX_S_OK);
    EXPECT_EQ(oType.uFileType, uint32_t(eRNX_FILETYPE_MET));
    oHost.ExpectReadBackEqual(sPath);

    IRnxWriterInputSbas* pSbas = nullptr;
    ASSERT_TRUE(oHost.pWriter->CreateInputSbas(pSbas));
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = std::numeric_limits<float>::infinity();
    EXPECT_EQ(pSbas->SetRinexVersionType(oVersion), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    pSbas->Release();
}

// A header set whole takes the place of the marker number set before: an empty one is none, and the
// writer writes it so. The comparison kept the earlier number.
// Fuzz input: tests/data/fuzz/write_aux-header-marker-number-replaced.bin
TEST(FuzzRegressions, AuxHeaderWithoutMarkerNumberReplacesTheOneSetBefore)
{
    CAuxHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    EXPECT_EQ(oHost.In().SetMarkerNumber("12345M001"), eRNX_S_OK);
    RNX_METAUXHEADER oHeader;
    oHeader.sMarkerName = "ABVI";
    oHeader.vObsTypes = {eRNX_AUX_TN};
    EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetObsTypes({eRNX_AUX_TN}), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 27, 23, 58, 15.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_AUX_TN), 2147.1);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
    EXPECT_EQ(sbastest::ReadText(sPath).find("12345M001"), std::string::npos);
}

// A file begun without a header after the next day's file could not be created: a version given then was "rewritten" at the place of the earlier file's
// version line, over the new file's first records. A file that holds no header has no line to
// rewrite; its records stay as written.
// Fuzz input: tests/data/fuzz/write_met-version-over-records.bin
TEST(FuzzRegressions, MetVersionAfterAFileWithoutHeaderLeavesItsRecords)
{
    const std::string sDir = FreshDir();
    CMetHost oHost(sDir);
    IRnxWriterInputMet* pInput = oHost.pInput;
    pInput->SetObsTypes({eRNX_MET_PR});
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 6, 0, 0.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
    EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
    // A folder name longer than any file system takes: the next day's file is never created.
    pInput->SetOutputDirectory(sDir + "/" + std::string(300, 'L'));
    oRecord.oEpoch.uDay = 29;
    EXPECT_NE(pInput->WriteRecord(oRecord), eRNX_S_OK);
    pInput->SetOptions(eRNX_WO_NO_AUTO_HEADER);
    const std::string sOther = sDir + "/other";
    std::filesystem::create_directories(sOther);
    EXPECT_EQ(pInput->SetOutputDirectory(sOther), eRNX_S_OK);
    for (const uint8_t uMinute : {2, 3, 4, 5}) {
        oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 29, 6, uMinute, 30.0);
        EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK) << int(uMinute);
    }
    pInput->SetRinexVersionType(VersionType(2.11f, eRNX_FILETYPE_MET, 0));
    oHost.Release();
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(sOther), std::filesystem::directory_iterator()), 1);
    std::ifstream oFile(std::filesystem::directory_iterator(sOther)->path(), std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sText.find("RINEX VERSION / TYPE"), std::string::npos) << sText;
    EXPECT_EQ(sText.compare(0, 19, " 24  3 29  6  2 30 "), 0) << sText;
}

// A header given whole may hold two positions of one sensor type: both lines are written and read
// back in their order; the comparison paired each with the last one read.
// Fuzz input: tests/data/fuzz/write_aux-header-with-two-positions-of-a-type.bin
TEST(FuzzRegressions, AuxHeaderWithTwoPositionsOfATypeReadsBackInOrder)
{
    CAuxHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    RNX_METAUXHEADER oHeader;
    oHeader.sMarkerName = "ABVI";
    oHeader.vObsTypes = {eRNX_AUX_TN};
    RNX_SENSORPOS oPosition;
    oPosition.uObsType = eRNX_AUX_TN;
    oPosition.uCoordKind = eRNX_COORD_XYZ;
    oPosition.dX = 1234.114;
    oPosition.dY = 1032.185;
    oPosition.dZ = 537.552;
    oPosition.dH = 1234.114;
    oHeader.vSensorPositions = {oPosition, oPosition};
    oHeader.vSensorPositions[1].dY = 1234.114;
    EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 27, 23, 58, 15.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_AUX_TN), 2147.1);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
}

// With eRNX_WO_SORT_OBSTYPES the writer takes the types sorted by their code, as the header then
// declares them; the comparison expected the host's order.
// Fuzz input: tests/data/fuzz/write_met-sorted-types.bin
TEST(FuzzRegressions, MetTypesTakenSortedReadBackSorted)
{
    CMetHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    oHost.In().SetOptions(eRNX_WO_SORT_OBSTYPES);
    EXPECT_EQ(oHost.In().SetObsTypes({eRNX_MET_HI, eRNX_MET_PR}), eRNX_S_OK);
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 0, 58, 0.0);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_HI), 47.5);
    oRecord.vValues.emplace_back(uint32_t(eRNX_MET_PR), 1013.2);
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_NE(ReadFile(sPath).find("     2    PR    HI"), std::string::npos) << ReadFile(sPath);
    oHost.ExpectReadBackEqual(sPath);
}
