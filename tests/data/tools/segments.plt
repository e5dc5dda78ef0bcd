OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,,0,0,2,8421376
1
55,37,0,0,39002.1
55.001,37,0,0,39002.2
56,37,1,0,39002.3
56.001,37,0,0,39002.4
57,37,1,0,39002.5
