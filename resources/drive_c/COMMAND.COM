Velmora template drive C: a placeholder for COMMAND.COM, not a program.
