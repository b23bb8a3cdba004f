     3.01           OBSERVATION DATA    M: MIXED            RINEX VERSION / TYPE
KvoRinex v1.0.0.0                       20261227 185909 LCL PGM / RUN BY / DATE
NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR         COMMENT
MARKER                                                      MARKER NAME
                                                            OBSERVER / AGENCY
S<                  avLF"BI88jn`+       @Tedt3(5-F          REC # / TYPE / VERS
  6378000.0000        0.0000        0.0000                  APPROX POSITION XYZ
     -427.2210    -4588.4580      401.3910                  ANTENNA: DELTA X/Y/Z
DBHZ                                                        SIGNAL STRENGTH UNIT
    -1.000                                                  INTERVAL
  2024    03    27    23    58    0.0000000     GPS         TIME OF FIRST OBS
  2024    03    27    23    58    0.0000000     GPS         TIME OF LAST OBS
     0                                                      RCV CLOCK OFFS APPL
G                                                           SYS / PHASE SHIFTS
R                                                           SYS / PHASE SHIFTS
E                                                           SYS / PHASE SHIFTS
C                                                           SYS / PHASE SHIFTS
J                                                           SYS / PHASE SHIFTS
I                                                           SYS / PHASE SHIFTS
 13 R19 -2 R01 -6 R03  7 R08-64 R12 -6 R04  8 R17 -1 R216 -4GLONASS SLOT / FRQ #
    R203  9 R04 86 R63 -1 R10 -7 R177  9                    GLONASS SLOT / FRQ #
                                                            END OF HEADER
