[IMG ID]
Name=seed
[END-IMG ID]

[POI]
Type=0x2f
Label=Well;comment
Data0=(55.5,37.5)
[END]
[POLYLINE]
Type=0x16
Label=Road
Data0=(1,2),(3.5e1,-4)
Data1=(5,6)
[END]
[RGN10]
Origin0=( 1 , 2 )
[END-RGN10]
[POLYGON]
Data0=(1,2)
[END]
[RGN40]
Data0=(1,2