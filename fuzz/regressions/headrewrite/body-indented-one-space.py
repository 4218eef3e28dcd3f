def QVMain(a):
 llya
