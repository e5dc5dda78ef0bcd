; Generated. See https://github.com/wayloom/wayloom
[IMG ID]
ID=0
Name=none
Preprocess=F
CodePage=1251
LblCoding=9
TreSize=511
TreMargin=0.000000
RgnLimit=127
POIIndex=Y
Levels=2
Level0=24
Level1=22
Zoom0=0
Zoom1=1
[END-IMG ID]

[RGN40]
Type=3
Label=
RouteParam=0,0,0,0,0,0,0,0,0,0,0,0
Data0=(55.75,37.6),(55.7505,37.6)
[END-RGN40]

[RGN40]
Type=3
Label=
RouteParam=0,0,0,0,0,0,0,0,0,0,0,0
Data0=(55.8499,37.6),(55.8498,37.6),(55.8497,37.6)
[END-RGN40]

