namespace plexon::shell {}
