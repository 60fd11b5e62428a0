namespace plexon::os {}
