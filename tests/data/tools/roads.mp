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
