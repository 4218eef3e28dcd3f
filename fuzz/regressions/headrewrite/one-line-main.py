def QVMain(a): return a
