Velmora template drive C: a placeholder for WIN.COM, not a program.
