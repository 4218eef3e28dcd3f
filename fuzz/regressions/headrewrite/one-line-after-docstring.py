def QVMain(a):
    '''doc'''; return a
