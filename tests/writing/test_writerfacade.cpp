#include "KvoRinex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "RnxWriter.h"
#include "RnxWriterObs.h"
#include "writer_test_support.h"

namespace {

// Gives null when the object behind the interface is of another class, so the first use is checked
// before its fields are read.
CRnxWriterObs* AsObs(IRnxWriterInputObs* pInput)
{
    return dynamic_cast<CRnxWriterObs*>(pInput);
}

TEST(WriterFacade, CreateAndReleaseThroughTheFreeFunctions)
{
    // An invalid address that must not be followed: the function may only assign to the pointer,
    // never read or release what it seems to point to.
    IRnxWriter* pWriter = reinterpret_cast<IRnxWriter*>(0x1);   // whatever it held before
    GetNewRnxWriter(pWriter);
    ASSERT_NE(pWriter, nullptr);
    CRnxWriter* pFacade = dynamic_cast<CRnxWriter*>(pWriter);
    ASSERT_NE(pFacade, nullptr);
    EXPECT_EQ(pFacade->uVersionCode, eRNX_VERSION_301);
    EXPECT_EQ(pFacade->pListener, nullptr);
    EXPECT_EQ(pFacade->pListener2, nullptr);
    EXPECT_EQ(pFacade->pHostFreqManager, nullptr);
    for (int8_t iNumber : pFacade->oFreqManager.aiGloFrequencyNumbers)
        EXPECT_EQ(iNumber, CRnxFreqManager::NoNumber);
    // Takes the pointer by reference and sets it to null, which is what makes the second call
    // harmless.
    ReleaseRnxWriter(pWriter);
    EXPECT_EQ(pWriter, nullptr);
    ReleaseRnxWriter(pWriter);   // null: nothing happens
    EXPECT_EQ(pWriter, nullptr);
}

TEST(WriterFacade, SetRinexVersionLimits)
{
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    CRnxWriter* pFacade = dynamic_cast<CRnxWriter*>(pWriter);
    // Accepted codes run from 8 to 11. The neighbours 7 and 12 pin both ends, and the cast below
    // lets numbers through that are not meant as versions.
    const struct {
        uint32_t uCode;
        bool bAccepted;
    } aCases[] = {{0, false}, {7, false}, {8, true}, {9, true}, {10, true}, {11, true}, {12, false}, {0xFFFFFFFF, false}};
    for (const auto& roCase : aCases) {
        // Back to code 9 before each case, so a refused code can be recognised by the 9 that is
        // still stored.
        ASSERT_TRUE(pWriter->SetRinexVersion(eRNX_VERSION_302));
        EXPECT_EQ(pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(roCase.uCode)), roCase.bAccepted)
            << roCase.uCode;
        EXPECT_EQ(pFacade->uVersionCode, roCase.bAccepted ? roCase.uCode : 9u) << roCase.uCode;
    }
    // Release gets no access to the local variable, so pWriter keeps its old address here and must
    // not be used again. ReleaseRnxWriter would have set it to null.
    pWriter->Release();
}

TEST(WriterFacade, ObservationInputGetsTheSettingsOfItsMoment)
{
    CRecordingListener oFirst;
    CRecordingListener oLater;
    CRnxFreqManager oHostManager;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    CRnxWriter* pFacade = dynamic_cast<CRnxWriter*>(pWriter);
    pWriter->SetErrorListener(&oFirst);
    pWriter->SetFreqManager(&oHostManager);
    ASSERT_TRUE(pWriter->SetRinexVersion(eRNX_VERSION_304));

    IRnxWriterInputObs* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputObs(pInput, 65536));
    ASSERT_NE(pInput, nullptr);
    CRnxWriterObs* pObs = AsObs(pInput);
    ASSERT_NE(pObs, nullptr);
    EXPECT_EQ(pObs->uVersionCode, eRNX_VERSION_304);
    // The host's listener arrives in pListener2, while pListener stays null; code that looks at
    // the first one alone would find no listener.
    EXPECT_EQ(pObs->pListener2, &oFirst);
    EXPECT_EQ(pObs->pListener, nullptr);
    EXPECT_EQ(pObs->uFileType, eRNX_FILETYPE_OBS);

    // A second call with the now non-null pointer creates nothing.
    IRnxWriterInputObs* pSame = pInput;
    EXPECT_FALSE(pWriter->CreateInputObs(pSame, 0));
    EXPECT_EQ(pSame, pInput);

    // Later settings do not reach the input created before.
    pWriter->SetErrorListener(&oLater);
    ASSERT_TRUE(pWriter->SetRinexVersion(eRNX_VERSION_302));
    EXPECT_EQ(pObs->pListener2, &oFirst);
    EXPECT_EQ(pObs->uVersionCode, eRNX_VERSION_304);
    // Starts at 1 so that the 0 read afterwards must come from the call.
    uint32_t uOptions = 1;
    pInput->GetOptions(uOptions);   // still usable
    EXPECT_EQ(uOptions, 0u);

    // A new input from the same facade picks up the changed listener and version, while the first
    // one goes on with its own.
    IRnxWriterInputObs* pSecond = nullptr;
    ASSERT_TRUE(pWriter->CreateInputObs(pSecond, 0));
    EXPECT_EQ(AsObs(pSecond)->pListener2, &oLater);
    EXPECT_EQ(AsObs(pSecond)->uVersionCode, eRNX_VERSION_302);
    EXPECT_EQ(pFacade->pHostFreqManager, &oHostManager);

    // Both inputs are released one by one before the facade. No file was ever opened, and the
    // empty lists below show that this is not reported as an error.
    pSecond->Release();
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    EXPECT_TRUE(oFirst.vErrors.empty());
    EXPECT_TRUE(oLater.vErrors.empty());
}

TEST(WriterFacade, EveryFileTypeInputIsCreatedOnceForANullPointer)
{
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputNav* pNav = nullptr;
    IRnxWriterInputMet* pMet = nullptr;
    IRnxWriterInputAux* pAux = nullptr;
    IRnxWriterInputSbas* pSbas = nullptr;
    // Every pointer starts as null, which is the condition for creation; a variable reused from an
    // earlier input would have to be reset first.
    ASSERT_TRUE(pWriter->CreateInputNav(pNav, 0xFF));
    ASSERT_TRUE(pWriter->CreateInputMet(pMet));
    ASSERT_TRUE(pWriter->CreateInputAux(pAux));
    ASSERT_TRUE(pWriter->CreateInputSbas(pSbas));
    ASSERT_NE(pNav, nullptr);
    ASSERT_NE(pMet, nullptr);
    ASSERT_NE(pAux, nullptr);
    ASSERT_NE(pSbas, nullptr);
    // A non-null pointer is never overwritten.
    IRnxWriterInputNav* pSameNav = pNav;
    IRnxWriterInputMet* pSameMet = pMet;
    IRnxWriterInputAux* pSameAux = pAux;
    IRnxWriterInputSbas* pSameSbas = pSbas;
    // Copies of the pointers are passed, so an overwrite would show as a difference from the
    // original and the real object could still be released.
    EXPECT_FALSE(pWriter->CreateInputNav(pSameNav, 0xFF));
    EXPECT_FALSE(pWriter->CreateInputMet(pSameMet));
    EXPECT_FALSE(pWriter->CreateInputAux(pSameAux));
    EXPECT_FALSE(pWriter->CreateInputSbas(pSameSbas));
    EXPECT_EQ(pSameNav, pNav);
    EXPECT_EQ(pSameMet, pMet);
    EXPECT_EQ(pSameAux, pAux);
    EXPECT_EQ(pSameSbas, pSbas);
    // The copies name the same four objects, so there is one release for each object and none for
    // the copies.
    pNav->Release();
    pMet->Release();
    pAux->Release();
    pSbas->Release();
    ReleaseRnxWriter(pWriter);
}

// An input released before it had anything to write, of every file type, leaves no file and reports
// nothing: the release finishes a file that was never opened.
TEST(WriterFacade, InputsReleasedBeforeAnyRecordLeaveNoFileAndNoReport)
{
    const std::string sDir = ScratchDir("test_writerfacade_tmp");
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir, oError))
        std::filesystem::remove_all(roEntry.path(), oError);
    CRecordingListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    IRnxWriterInputObs* pObs = nullptr;
    IRnxWriterInputNav* pNav = nullptr;
    IRnxWriterInputMet* pMet = nullptr;
    IRnxWriterInputAux* pAux = nullptr;
    IRnxWriterInputSbas* pSbas = nullptr;
    ASSERT_TRUE(pWriter->CreateInputObs(pObs, 0));
    ASSERT_TRUE(pWriter->CreateInputNav(pNav, 0xFF));
    ASSERT_TRUE(pWriter->CreateInputMet(pMet));
    ASSERT_TRUE(pWriter->CreateInputAux(pAux));
    ASSERT_TRUE(pWriter->CreateInputSbas(pSbas));
    EXPECT_EQ(pObs->SetOutputDirectory(sDir), eRNX_S_OK);
    EXPECT_EQ(pNav->SetOutputDirectory(sDir, 0), eRNX_S_OK);
    EXPECT_EQ(pMet->SetOutputDirectory(sDir), eRNX_S_OK);
    EXPECT_EQ(pAux->SetOutputDirectory(sDir), eRNX_S_OK);
    EXPECT_EQ(pSbas->SetOutputDirectory(sDir), eRNX_S_OK);
    pObs->Release();
    pNav->Release();
    pMet->Release();
    pAux->Release();
    pSbas->Release();
    ReleaseRnxWriter(pWriter);
    EXPECT_TRUE(oListener.vErrors.empty());
    EXPECT_TRUE(oListener.vMessages.empty());
    EXPECT_TRUE(std::filesystem::is_empty(sDir, oError));
}

// The shared answer for unimplemented slots is a plain error code and needs no writer object.
TEST(WriterFacade, NotImplementedSlotsAnswerNonImpl)
{
    EXPECT_EQ(RnxReturnNotImplemented(), eRNX_E_NONIMPL);
}

} // namespace
