def QVMain(kea):





















	Nab
