OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,,0,0,2,8421376
1
51.301,4.902,1,0,39004.5
51.303,4.908,0,0,39004.5005
51.31,4.905,0,0,39004.501
51.292,4.925,0,0,39004.502
