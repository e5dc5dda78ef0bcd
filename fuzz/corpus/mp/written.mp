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
Type=1
Label=Fast road
RouteParam=6,4,0,0,0,0,0,0,0,0,0,0
Data0=(55.123456789,37),(-1.234e-05,180)
[END-RGN40]

[RGN40]
Type=1
Label=(none)
RouteParam=6,4,0,0,0,0,0,0,0,0,0,0
Data0=
[END-RGN40]

[RGN10]
Type=0
Label=Well
Origin0=(1.5,-2.5)
[END-RGN10]

[RGN40]
Type=3
Label=
RouteParam=0,0,0,0,0,0,0,0,0,0,0,0
Data0=(3,4)
[END-RGN40]

[RGN10]
Type=47
Label=
Origin0=(5,6)
[END-RGN10]

[RGN40]
Type=5
Label=
RouteParam=4,3,0,0,0,0,0,0,0,0,0,0
Data0=
[END-RGN40]

