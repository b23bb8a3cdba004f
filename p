     3.01           OBSERVATION DATA    M: MIXED            RINEX VERSION / TYPE
KvoRinex v1.0.0.0                       20261227 185906 LCL PGM / RUN BY / DATE
“Õ                                                          MARKER NUMBER
ÀŸ Ã Oð×’                                                   MARKER TYPE
                                                            OBSERVER / AGENCY
KI*UCq/Q+[           ï‰Õ ˆ              IÑM D¡              REC # / TYPE / VERS
4M8Þ‰\Âë%— gš\Ó¼ Ðdå.HtR6WD{a|]Q.\! PF5@                    ANT # / TYPE
DBHZ                                                        SIGNAL STRENGTH UNIT
    -1.000                                                  INTERVAL
  2024    03    27    23    58    0.5000000     GPS         TIME OF FIRST OBS
  2024    03    27    23    58    0.5000000     GPS         TIME OF LAST OBS
     1                                                      RCV CLOCK OFFS APPL
G                                                           SYS / PHASE SHIFTS
R                                                           SYS / PHASE SHIFTS
E                                                           SYS / PHASE SHIFTS
C                                                           SYS / PHASE SHIFTS
J                                                           SYS / PHASE SHIFTS
I                                                           SYS / PHASE SHIFTS
                                                            END OF HEADER
>                              4  7
     -118.6380        1.0000       -0.0000                  ANTENNA: B.SIGHT XYZ
#]Au6Q*                                                     MARKER NAME
 20 R10107 R10  8 R19 -2 R237  6 R19 -7 R07 -6 R21  5 R16  2GLONASS SLOT / FRQ #
    R20 28 R01  0 R13 44 R01 -3 R19  2 R22  1 R05  6 R17  6 GLONASS SLOT / FRQ #
    R12  5 R05 -3 R03 -3 R81 -5                             GLONASS SLOT / FRQ #
DBHZ                                                        SIGNAL STRENGTH UNIT
    12                                                      LEAP SECONDS
