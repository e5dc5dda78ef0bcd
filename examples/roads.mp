; Example map for the new-road finder: a main road, a road north to a
; village and two village streets. The track drive.plt also uses a forest
; track and a field track that are not on this map.
[IMG ID]
ID=1
Name=Example roads
CodePage=1252
Levels=2
Level0=24
Level1=21
[END-IMG ID]

[POLYLINE]
Type=0x2
Label=Main road
Data0=(56.0,37.99),(56.0,38.05),(56.0,38.11)
[END]

[POLYLINE]
Type=0x5
Label=North road
Data0=(56.0,38.05),(56.02,38.05),(56.04,38.05)
[END]

[POLYLINE]
Type=0x6
Label=Village street
Data0=(56.04,38.05),(56.04,38.065),(56.04,38.08)
[END]

[POLYLINE]
Type=0x6
Label=Church lane
Data0=(56.04,38.065),(56.035,38.066),(56.03,38.064)
[END]

[POI]
Type=0x2e00
Label=Village shop
Data0=(56.0405,38.062)
[END]

[POLYGON]
Type=0x3c
Label=Mill pond
Data0=(56.01,38.07),(56.015,38.075),(56.01,38.08),(56.005,38.075)
[END]
