OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved
0,2,32767,,0,0,2,0
1
55.123456789,37.5,1,0,39000.25,
-1.234e-05,180,0,0,0,
1e+12,-37,1,0,45458.3333333,
