def QVMain(a):

  # a comment first
	b = a
	return b
