# Fish completion of kestro-cli: its options and the values they take.
complete -c kestro-cli -f
complete -c kestro-cli -l report -d 'the report of each expression (the default)'
complete -c kestro-cli -l html -d 'the reports as one standalone HTML page'
complete -c kestro-cli -l profile -d 'one line per outcome: quantity, tab, weight'
complete -c kestro-cli -l json -d 'one JSON object per expression'
complete -c kestro-cli -l roll -x -d 'draw N rolls by weight'
complete -c kestro-cli -l color -x -a 'auto always never' -d 'colour the report'
complete -c kestro-cli -l option -x -d 'a render option: KEY=VALUE'
complete -c kestro-cli -l max-outcomes -x -d 'outcomes in one profile or combination step'
complete -c kestro-cli -l max-work -x -d 'work units of one evaluation'
complete -c kestro-cli -l max-memory -x -d 'memory for the expressions kept, such as 512M'
complete -c kestro-cli -s h -l help -d 'print the help'
complete -c kestro-cli -l version -d 'print the name and version'
