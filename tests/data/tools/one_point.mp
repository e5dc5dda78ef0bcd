[IMG ID]
ID=1
Name=fixture
[END-IMG ID]

[POI]
Type=0x2f00
Data0=(55.123456,37)
[END]
[POI]
Type=0x2f00
Data0=(56,38.5)
[END]
