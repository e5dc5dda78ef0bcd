[IMG ID]
ID=1
Name=fixture
[END-IMG ID]

[POLYLINE]
Type=0x16
Label=Lane
Data0=(55.75,37.6),(55.75,37.605),(55.75,37.61)
[END]

[POI]
Type=0x2f00
Label=Camp
Data0=(55.76,37.62)
[END]
[RGN40]
Type=3
Label=
RouteParam=0,0,0,0,0,0,0,0,0,0,0,0
Data0=(55.75,37.6),(55.7505,37.6),(55.9,37.6),(55.8499,37.6),(55.85,37.61),(55.8498,37.6),(55.7,37.65)
[END-RGN40]

[RGN40]
Type=3
Label=
RouteParam=0,0,0,0,0,0,0,0,0,0,0,0
Data0=(55.8497,37.6)
[END-RGN40]

