[IMG ID]
ID=1
Name=fixture
[END-IMG ID]

[POLYGON]
Type=0x4a
Data0=(60,40),(61,41),(60,41)
[END]
