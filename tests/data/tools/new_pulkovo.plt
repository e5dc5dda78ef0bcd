OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved
0,2,255,,0,0,2,0
1
55.7500360961,37.59812642,1,0,39003.5,
55.7600364314,37.6081260394,0,0,39003.6,
