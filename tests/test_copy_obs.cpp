// The observation copier of the examples, from file to file: scaled values keep their digits, and
// zero values with a signal strength, ionosphere values and cells holding only indicators are copied.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obs_copier.h"
#include "obs_test_output.h"
#include "readback.h"
#include "writer_fault_support.h"

namespace {

const std::string kInput = std::string(KVORINEX_TEST_DATA_DIR) + "/obs-scaled-and-zero-values.rnx";

struct Copy {
    std::string sPath;
    std::vector<CopyRefusal> vRefusals;
    CRecordingListener oWriterListener;
    readback::CExpectedObs oExpected;   // what the writer accepted, read back as the input was read
};

// Copies the input as rnxcopy does: one file, indicators for every value, the copier's reader options.
void CopyInput(const std::string& rsDir, Copy& roCopy)
{
    IRnxWriter* pFacade = nullptr;
    GetNewRnxWriter(pFacade);
    ASSERT_NE(pFacade, nullptr);
    pFacade->SetErrorListener(&roCopy.oWriterListener);
    pFacade->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputObs* pInput = nullptr;
    ASSERT_TRUE(pFacade->CreateInputObs(pInput, 0));
    pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(rsDir);
    ASSERT_EQ(pInput->OpenFile("copy.rnx"), eRNX_S_OK);
    roCopy.oExpected.SetReaderOptions(CObsCopier::kReaderOptions);
    {
        readback::CRecordingInputObs oRecording(*pInput, roCopy.oExpected);
        CObsCopier oCopier(oRecording);
        CRecordingListener oReadListener;
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oReadListener);
        pReader->SetOptions(CObsCopier::kReaderOptions);
        pReader->SetOutputObs(&oCopier);
        pReader->SetInputFiles({kInput});
        EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
        ReleaseRnxReader(pReader);
        EXPECT_TRUE(oReadListener.vMessages.empty());
        roCopy.vRefusals = oCopier.vRefusals;
    }
    EXPECT_EQ(pInput->Flush(true), eRNX_S_OK);
    pInput->Release();
    ReleaseRnxWriter(pFacade);
    roCopy.sPath = RnxJoinPath(rsDir, "copy.rnx");
}

const RNX_OBSVALUE* FindValue(const RNX_OBSEPOCH& roEpoch, uint8_t uSatellite, const char* pCode)
{
    for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites)
        if (roSatellite.uSatellite == uSatellite)
            for (const RNX_OBSVALUE& roValue : roSatellite.vValues)
                if (roValue.oCode == writerfault::Code(pCode))
                    return &roValue;
    return nullptr;
}

} // namespace

TEST(CopyObs, ScaledValuesKeepTheirDigitsAndIndicatorOnlyCellsAreCopied)
{
    Copy oCopy;
    CopyInput(writerfault::FreshDir("copy-obs"), oCopy);
    for (const CopyRefusal& roRefusal : oCopy.vRefusals)
        ADD_FAILURE() << roRefusal.sCall << " refused " << roRefusal.sWhat << ": " << roRefusal.eCode;

    // Everything the writer accepted comes back equal.
    EXPECT_EQ(readback::CompareObs(oCopy.sPath, oCopy.oExpected).sDifference, "");

    const writerfault::ReadBack oInput(kInput, CObsCopier::kReaderOptions);
    const writerfault::ReadBack oBack(oCopy.sPath, CObsCopier::kReaderOptions);
    EXPECT_TRUE(oInput.oListener.vMessages.empty());
    EXPECT_TRUE(oBack.oListener.vMessages.empty());
    ASSERT_EQ(oInput.oOutput.vEpochs.size(), 2u);
    ASSERT_EQ(oBack.oOutput.vEpochs.size(), 2u);

    // What the reader gives of the input: the scaled values divided, the zero and indicator-only
    // cells and the ionosphere value kept.
    const RNX_OBSEPOCH& roFirst = oInput.oOutput.vEpochs[0];
    ASSERT_NE(FindValue(roFirst, 7, "D1C"), nullptr);
    EXPECT_DOUBLE_EQ(FindValue(roFirst, 7, "D1C")->dValue, -1234.567891);
    ASSERT_NE(FindValue(roFirst, 7, "S1C"), nullptr);
    EXPECT_DOUBLE_EQ(FindValue(roFirst, 7, "S1C")->dValue, 45.25);
    ASSERT_NE(FindValue(roFirst, 7, "I1C"), nullptr);
    ASSERT_NE(FindValue(roFirst, 8, "C1C"), nullptr);
    EXPECT_EQ(FindValue(roFirst, 8, "C1C")->uSSI, 6u);
    ASSERT_NE(FindValue(roFirst, 8, "L1C"), nullptr);
    EXPECT_EQ(FindValue(roFirst, 8, "L1C")->uLLI, 1u);
    EXPECT_EQ(FindValue(roFirst, 8, "L1C")->uSSI, 5u);
    ASSERT_NE(FindValue(roFirst, 8, "I1C"), nullptr);

    // The copy gives every value back as the input does, to the last digit.
    for (size_t uEpoch = 0; uEpoch < 2; ++uEpoch) {
        const RNX_OBSEPOCH& roIn = oInput.oOutput.vEpochs[uEpoch];
        const RNX_OBSEPOCH& roOut = oBack.oOutput.vEpochs[uEpoch];
        ASSERT_EQ(roIn.vSatellites.size(), roOut.vSatellites.size());
        for (size_t uSat = 0; uSat < roIn.vSatellites.size(); ++uSat) {
            const RNX_SATOBS& roInSat = roIn.vSatellites[uSat];
            const RNX_SATOBS& roOutSat = roOut.vSatellites[uSat];
            ASSERT_EQ(roInSat.uSatellite, roOutSat.uSatellite);
            ASSERT_EQ(roInSat.vValues.size(), roOutSat.vValues.size()) << "G" << int(roInSat.uSatellite);
            for (size_t uValue = 0; uValue < roInSat.vValues.size(); ++uValue) {
                const RNX_OBSVALUE& a = roInSat.vValues[uValue];
                const RNX_OBSVALUE& b = roOutSat.vValues[uValue];
                EXPECT_EQ(a.oCode, b.oCode);
                EXPECT_EQ(a.dValue, b.dValue) << "epoch " << uEpoch << " G" << int(roInSat.uSatellite) << " value " << uValue;
                EXPECT_EQ(a.uLLI, b.uLLI);
                EXPECT_EQ(a.uSSI, b.uSSI);
            }
        }
    }
    const std::vector<std::string> vLines = writerfault::Lines(ReadFile(oCopy.sPath));
    EXPECT_EQ(writerfault::WithLabel(vLines, "SYS / SCALE FACTOR"),
              (std::vector<std::string>{writerfault::Line("G 1000   1 D1C", "SYS / SCALE FACTOR"),
                                        writerfault::Line("G   10   1 S1C", "SYS / SCALE FACTOR")}));
}
