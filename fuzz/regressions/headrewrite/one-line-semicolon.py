def QVMain(a): x = 1; return a
print(QVMain)
