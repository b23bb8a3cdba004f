/*
 * Checks that an observation code keeps the type, band and attribute it is built from, whether the
 * tables know them or not, and that a key keeps its system, satellite and code.
 */
#include <gtest/gtest.h>

#include "RnxObsCodes.h"

namespace {

TEST(ObsCodes, KnownToTheTables)
{
    // Each false row puts one field out of range (type 7, band 11 or attribute 17) beside two
    // ordinary values, so a failing row points at the field whose check broke.
    const struct {
        uint32_t uType, uBand, uAttribute;
        bool bKnown;
    } aCases[] = {
        {eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C, true},
        {0, 0, 0, true},                                   // the all-codes key
        {eRNX_OBSTYPE_X, eRNX_BAND_9, eRNX_ATTR_E, true},
        {7, eRNX_BAND_1, eRNX_ATTR_C, false},
        {eRNX_OBSTYPE_L, 11, eRNX_ATTR_C, false},
        {eRNX_OBSTYPE_L, eRNX_BAND_1, 17, false},
    };
    for (const auto& roCase : aCases) {
        const RNX_OBSCODE oCode = RnxMakeObsCode(roCase.uType, roCase.uBand, roCase.uAttribute);
        EXPECT_EQ(oCode.uType, roCase.uType);
        EXPECT_EQ(oCode.uBand, roCase.uBand);
        EXPECT_EQ(oCode.uAttribute, roCase.uAttribute);
        EXPECT_EQ(RnxIsObsCodeKnown(oCode), roCase.bKnown)
            << roCase.uType << " " << roCase.uBand << " " << roCase.uAttribute;
    }
}

TEST(ObsCodes, KeyOfSystemSatelliteAndCode)
{
    const RNX_OBSCODE oCode = RnxMakeObsCode(eRNX_OBSTYPE_L, eRNX_BAND_2, eRNX_ATTR_W);
    // 138 is above 127, so a signed 8-bit satellite field would give it back as a negative number.
    const RNX_OBSKEY oKey = RnxMakeObsKey(eRNX_SYS_SBAS, 138, oCode);
    EXPECT_EQ(oKey.iSystem, eRNX_SYS_SBAS);
    EXPECT_EQ(oKey.uSatellite, 138);
    EXPECT_EQ(oKey.oCode, oCode);
    const RNX_OBSKEY oAll = RnxMakeObsKey(eRNX_SYS_GPS, 0);
    EXPECT_EQ(oAll.oCode, RNX_OBSCODE());
    EXPECT_TRUE(oAll < oKey);
}

}  // namespace
