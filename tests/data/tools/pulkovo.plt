OziExplorer Track Point File Version 2.1
Pulkovo 1942 (1)
Altitude is in Feet
Reserved 3
0,2,255,,0,0,2,8421376
1
55.75,37.6,1,0,39003.5
55.76,37.61,0,0,39003.6
