[IMG ID]
ID=1
Name=fixture
[END-IMG ID]

[POLYLINE]
Type=0x16
Label=Road
Data0=(55.70,37.50),(55.80,37.70)
[END]

[POI]
Type=0x2f00
Label=Camp
Data0=(55.85,37.55)
[END]

[POLYGON]
Type=0x4a
Data0=(60,40),(61,41),(60,41)
[END]
