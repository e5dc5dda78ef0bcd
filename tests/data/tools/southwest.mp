[IMG ID]
ID=1
Name=fixture
[END-IMG ID]

[POLYLINE]
Type=0x6
Data0=(-33.9,-73.5),(-34.2,-73.99)
[END]
