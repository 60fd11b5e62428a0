namespace plexon::data {}
