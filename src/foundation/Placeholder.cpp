namespace plexon {}
