/*
 * Numeric codes for the keywords of RINEX files: satellite and time systems, observation code
 * letters, event flags, correction types and format versions. The enums have uint32_t as
 * underlying type and are unscoped, so their values go without a cast into the plain uint32_t
 * fields of the records and parameters of the writer interfaces. Because those fields start at
 * zero, a field nobody has set reads as not given. Values of different enums also compare without
 * a cast, so the matching enum has to be kept in mind at each use.
 */
#ifndef KVORINEX_RNXKEYWORDS_H
#define KVORINEX_RNXKEYWORDS_H

#include <cstdint>

// Keyword codes: 0 = not given, named values from 1 in the order of their text tables.

enum eRNX_FILETYPE : uint32_t {
    eRNX_FILETYPE_NONE = 0,
    eRNX_FILETYPE_OBS = 1,
    eRNX_FILETYPE_NAV = 2,
    eRNX_FILETYPE_MET = 3,
    eRNX_FILETYPE_SBAS = 4,
    eRNX_FILETYPE_AUX = 5
};

// The value also serves as a bit position in the writer's ExcludeSystems mask: Galileo is 1 << 3 =
// 8, so renumbering would change what hosts exclude.
enum eRNX_SATSYSTEM : uint32_t {
    eRNX_SYS_NONE = 0,
    eRNX_SYS_GPS = 1,
    eRNX_SYS_GLONASS = 2,
    eRNX_SYS_GALILEO = 3,
    eRNX_SYS_BEIDOU = 4,
    eRNX_SYS_QZSS = 5,
    eRNX_SYS_IRNSS = 6,
    eRNX_SYS_SBAS = 7,
    eRNX_SYS_MIXED = 8
};

// Values 1 to 6 run parallel to eRNX_SATSYSTEM, but 7 is UTC here and SBAS there, so a system code
// cannot simply be taken as a time system.
enum eRNX_TIMESYSTEM : uint32_t {
    eRNX_TIME_NONE = 0,
    eRNX_TIME_GPS = 1,
    eRNX_TIME_GLO = 2,
    eRNX_TIME_GAL = 3,
    eRNX_TIME_BDT = 4,
    eRNX_TIME_QZS = 5,
    eRNX_TIME_IRN = 6,
    eRNX_TIME_UTC = 7,
    eRNX_TIME_LCL = 8
};

enum eRNX_MARKERTYPE : uint32_t {
    eRNX_MARKER_NONE = 0,
    eRNX_MARKER_GEODETIC = 1,
    eRNX_MARKER_NON_GEODETIC = 2,
    eRNX_MARKER_NON_PHYSICAL = 3,
    eRNX_MARKER_SPACEBORNE = 4,
    eRNX_MARKER_AIRBORNE = 5,
    eRNX_MARKER_WATER_CRAFT = 6,
    eRNX_MARKER_GROUND_CRAFT = 7,
    eRNX_MARKER_FIXED_BUOY = 8,
    eRNX_MARKER_FLOATING_ICE = 9,
    eRNX_MARKER_GLACIER = 10,
    eRNX_MARKER_BALLISTIC = 11,
    eRNX_MARKER_ANIMAL = 12,
    eRNX_MARKER_HUMAN = 13
};

// First character of an observation code.
enum eRNX_OBSTYPE : uint32_t {
    eRNX_OBSTYPE_NONE = 0,
    eRNX_OBSTYPE_C = 1,
    eRNX_OBSTYPE_L = 2,
    eRNX_OBSTYPE_D = 3,
    eRNX_OBSTYPE_S = 4,
    eRNX_OBSTYPE_I = 5,
    eRNX_OBSTYPE_X = 6
};

// Second character: the band digit plus one.
enum eRNX_OBSBAND : uint32_t {
    eRNX_BAND_NONE = 0,
    // The shift by one keeps band digit 0 apart from not given. The code C1C becomes type 1, band
    // 2, attribute 2.
    eRNX_BAND_0 = 1,
    eRNX_BAND_1 = 2,
    eRNX_BAND_2 = 3,
    eRNX_BAND_3 = 4,
    eRNX_BAND_4 = 5,
    eRNX_BAND_5 = 6,
    eRNX_BAND_6 = 7,
    eRNX_BAND_7 = 8,
    eRNX_BAND_8 = 9,
    eRNX_BAND_9 = 10
};

// Third character of an observation code.
enum eRNX_OBSATTRIBUTE : uint32_t {
    eRNX_ATTR_NONE = 0,
    // The order is not alphabetical, and a letter's value differs from its value as a type: C is 2
    // here and 1 in eRNX_OBSTYPE.
    eRNX_ATTR_P = 1,
    eRNX_ATTR_C = 2,
    eRNX_ATTR_D = 3,
    eRNX_ATTR_Y = 4,
    eRNX_ATTR_M = 5,
    eRNX_ATTR_N = 6,
    eRNX_ATTR_A = 7,
    eRNX_ATTR_B = 8,
    eRNX_ATTR_I = 9,
    eRNX_ATTR_Q = 10,
    eRNX_ATTR_S = 11,
    eRNX_ATTR_L = 12,
    eRNX_ATTR_X = 13,
    eRNX_ATTR_W = 14,
    eRNX_ATTR_Z = 15,
    eRNX_ATTR_E = 16
};

// SetSignalStrengthUnit of the observation writer also takes the value 2, which has no name here,
// for a unit given as free text.
enum eRNX_SIGNALSTRENGTHUNIT : uint32_t {
    eRNX_SSU_NONE = 0,
    eRNX_SSU_DBHZ = 1
};

// The RINEX epoch flag plus one.
enum eRNX_EPOCHFLAG : uint32_t {
    eRNX_EPOCHFLAG_NONE = 0,
    eRNX_EPOCHFLAG_OK = 1,
    eRNX_EPOCHFLAG_POWER_FAILURE = 2,
    eRNX_EPOCHFLAG_MOVING_ANTENNA = 3,
    eRNX_EPOCHFLAG_NEW_SITE = 4,
    // Flag 4 in the file, the in-body header record, is 5 here; subtract one before writing the
    // digit.
    eRNX_EPOCHFLAG_HEADER_INFO = 5,
    eRNX_EPOCHFLAG_EXTERNAL_EVENT = 6,
    eRNX_EPOCHFLAG_CYCLE_SLIPS = 7
};

// Apart from Galileo, each system has an A and B pair, A even and B odd, so sorting by value puts
// alpha directly before beta.
enum eRNX_IONOCORRTYPE : uint32_t {
    eRNX_IONO_NONE = 0,
    eRNX_IONO_GAL = 1,
    eRNX_IONO_GPSA = 2,
    eRNX_IONO_GPSB = 3,
    eRNX_IONO_BDSA = 4,
    eRNX_IONO_BDSB = 5,
    eRNX_IONO_QZSA = 6,
    eRNX_IONO_QZSB = 7,
    eRNX_IONO_IRNA = 8,
    eRNX_IONO_IRNB = 9
};

enum eRNX_TIMESYSCORRTYPE : uint32_t {
    eRNX_TSC_NONE = 0,
    eRNX_TSC_GAUT = 1,
    eRNX_TSC_GPUT = 2,
    eRNX_TSC_SBUT = 3,
    eRNX_TSC_GLUT = 4,
    // GPGA and GAGP name the same two systems in opposite order but stay separate codes.
    eRNX_TSC_GPGA = 5,
    eRNX_TSC_GLGP = 6,
    eRNX_TSC_BDUT = 7,
    eRNX_TSC_QZGP = 8,
    eRNX_TSC_QZUT = 9,
    eRNX_TSC_IRUT = 10,
    eRNX_TSC_IRGP = 11,
    eRNX_TSC_GAGP = 12
};

enum eRNX_SBASPROVIDER : uint32_t {
    eRNX_SBASPROVIDER_NONE = 0,
    eRNX_SBASPROVIDER_EGNOS = 1,
    eRNX_SBASPROVIDER_WAAS = 2,
    eRNX_SBASPROVIDER_MSAS = 3
};

enum eRNX_METOBSTYPE : uint32_t {
    eRNX_MET_NONE = 0,
    eRNX_MET_PR = 1,
    eRNX_MET_TD = 2,
    eRNX_MET_HR = 3,
    eRNX_MET_ZW = 4,
    eRNX_MET_ZD = 5,
    eRNX_MET_ZT = 6,
    eRNX_MET_WD = 7,
    eRNX_MET_WS = 8,
    eRNX_MET_RI = 9,
    eRNX_MET_HI = 10
};

enum eRNX_AUXOBSTYPE : uint32_t {
    eRNX_AUX_NONE = 0,
    eRNX_AUX_TN = 1,
    eRNX_AUX_TE = 2,
    eRNX_AUX_TT = 3
};

// Not the band digit: L5 is 2 here, while band 5 is 6 in eRNX_OBSBAND.
enum eRNX_SBASBAND : uint32_t {
    eRNX_SBASBAND_NONE = 0,
    eRNX_SBASBAND_L1 = 1,
    eRNX_SBASBAND_L5 = 2
};

enum eRNX_SBASSOURCE : uint32_t {
    eRNX_SBASSOURCE_NONE = 0,
    eRNX_SBASSOURCE_SBA = 1,
    eRNX_SBASSOURCE_SNT = 2,
    eRNX_SBASSOURCE_CDG = 3,
    eRNX_SBASSOURCE_000 = 4
};

// Data type of an output file name (index into the short and long name code tables).
enum eRNX_DATATYPE : uint32_t {
    eRNX_DATATYPE_NONE = 0,
    eRNX_DATATYPE_OBS = 1,
    // The navigation types do not follow eRNX_SATSYSTEM: GLONASS is 4 here and 2 there, so a
    // system needs mapping.
    eRNX_DATATYPE_GPS_NAV = 2,
    eRNX_DATATYPE_MET = 3,
    eRNX_DATATYPE_GLO_NAV = 4,
    eRNX_DATATYPE_GAL_NAV = 5,
    eRNX_DATATYPE_BDS_NAV = 6,
    eRNX_DATATYPE_QZS_NAV = 7,
    eRNX_DATATYPE_IRN_NAV = 8,
    eRNX_DATATYPE_MIXED_NAV = 9,
    eRNX_DATATYPE_GEO_NAV = 10,
    eRNX_DATATYPE_SBAS = 11,
    eRNX_DATATYPE_CLOCK = 12,
    eRNX_DATATYPE_SINEX = 13,
    eRNX_DATATYPE_AUX = 14
};

// Version code used everywhere inside the library.
enum eRNX_RINEXVERSION : uint32_t {
    // Codes rise with the version, so a comparison with eRNX_VERSION_300 separates RINEX 2 from 3.
    // Version 2.20 is 6 and 3.00 is 7; NONE sorts below all of them.
    eRNX_VERSION_NONE = 0,
    eRNX_VERSION_BELOW_200 = 1,
    eRNX_VERSION_200 = 2,
    eRNX_VERSION_210 = 3,
    eRNX_VERSION_211 = 4,
    eRNX_VERSION_212 = 5,
    eRNX_VERSION_220 = 6,
    eRNX_VERSION_300 = 7,
    eRNX_VERSION_301 = 8,
    eRNX_VERSION_302 = 9,
    eRNX_VERSION_303 = 10,
    eRNX_VERSION_304 = 11
};

#endif
